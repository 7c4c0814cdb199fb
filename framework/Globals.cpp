/*
 * Defines the default button captions and the one global transfer object, whose destructor raises
 * both abort flags and then waits until running_ is false.
 */
#include "framework/Globals.h"

#include "platform/Clock.h"

namespace Zestra {

std::string g_yesCaption = "YES";
std::string g_noCaption = "NO";
std::string g_okCaption = "OK";
std::string g_cancelCaption = "CANCEL";

namespace {
std::atomic<int> g_transferCount{0};
}

HTTPTransfer::HTTPTransfer() : instance_(g_transferCount++) {}

HTTPTransfer::~HTTPTransfer() {
    abort_ = true;
    abortQuietly_ = true;
    while (running_)
        platform::Sleep(20);
}

HTTPTransfer g_httpTransfer;

} // namespace Zestra
