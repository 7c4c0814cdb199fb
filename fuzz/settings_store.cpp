// The settings store's "values.reg": the text parsed, written and parsed again (the
// second reading must give what the first gave), then read and changed through a store.
#include "fuzz/FuzzSupport.h"
#include "platform/SettingsStore.h"

#include <cstdlib>
#include <fstream>
#include <string>

// Checks that parsing, formatting and parsing again keeps every value's name, type and data in the
// same order, and aborts on a difference. The same text then goes to disk as a key's file, where a
// store queries, sets and deletes values.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<platform::RegistryValue> values = platform::SettingsStore::Parse(text);
    std::vector<platform::RegistryValue> again = platform::SettingsStore::Parse(platform::SettingsStore::Format(values));
    // The counts are compared first because the loop below indexes both lists by the same
    // position.
    if (again.size() != values.size())
        std::abort();
    for (size_t i = 0; i < values.size(); ++i)
        if (again[i].name != values[i].name || again[i].type != values[i].type || again[i].data != values[i].data)
            std::abort();

    platform::SettingsStore store(fuzz::DataFolder() + "settings/");
    store.CreateKey("Fuzz");
    {
        // The inner block closes the stream, so the text is on disk before the store is queried.
        std::ofstream out(fuzz::DataFolder() + "settings/Fuzz/values.reg", std::ios::binary | std::ios::trunc);
        out << text;
    }
    uint32_t type = 0;
    std::string value;
    for (const auto& v : values)
        store.QueryValue("Fuzz", v.name, type, value);
    store.SetValue("Fuzz", "Added", platform::REG_DWORD, std::string("\x01\x02\x03\x04", 4));
    if (!values.empty())
        store.DeleteValue("Fuzz", values.front().name);
    return 0;
}
