#pragma once
// Process-wide objects of the framework that no other file owns.
#include <atomic>
#include <string>

namespace Zestra {

// Captions of the dialog buttons.
extern std::string g_yesCaption;
extern std::string g_noCaption;
extern std::string g_okCaption;
extern std::string g_cancelCaption;

// A transfer object kept for its one global instance; nothing starts a transfer.
class HTTPTransfer {
public:
    HTTPTransfer();
    virtual ~HTTPTransfer();

    int InstanceNumber() const { return instance_; }
    bool Running() const { return running_; }

private:
    std::string url_, host_, path_, postData_, contentType_, result_, error_;
    std::atomic<bool> running_{false};
    std::atomic<bool> abort_{false};
    std::atomic<bool> abortQuietly_{false};
    int instance_;
};

extern HTTPTransfer g_httpTransfer;

} // namespace Zestra
