/*
 * Holds one dlopen handle at a time: Open closes the previous library before loading, Symbol looks
 * names up in the current one, and Close or the destructor releases it.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::~SharedLibrary() { Close(); }

bool SharedLibrary::Open(const std::string& path) {
    Close();
    // A name without a slash would make the loader search its own folders.
    if (path.find('/') == std::string::npos) {
        error_ = "not a path: " + path;
        return false;
    }
    // RTLD_NOW resolves undefined symbols here, so a missing one fails the load and not a later
    // call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* message = dlerror();
        error_ = message ? message : "cannot load " + path;
        return false;
    }
    error_.clear();
    return true;
}

void* SharedLibrary::Symbol(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

void SharedLibrary::Close() {
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
}

} // namespace platform
