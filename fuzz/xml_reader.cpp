// The framework's own XML reader: every item of a text, without and with comments.
// Each byte is one character; the byte 0x7F stands for a character the source cannot
// read.
#include "framework/XmlReader.h"
#include "fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool comments : {false, true}) {
        size_t at = 0;
        Zestra::XmlReader reader(comments);
        reader.Open(
            [&](char16_t& c) {
                if (at == size)
                    return Zestra::XmlReader::CharResult::End;
                uint8_t byte = data[at++];
                if (byte == 0x7F)
                    return Zestra::XmlReader::CharResult::Bad;
                c = byte;
                return Zestra::XmlReader::CharResult::Char;
            },
            "fuzz.xml");
        Zestra::XmlItem item;
        while (reader.ReadItem(item)) {
        }
    }
    return 0;
}
