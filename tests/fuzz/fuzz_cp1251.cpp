// The one codec both ways: outside UTF-8 and UTF-16 into CP1251, CP1251 out
// to both, and the case rules. Every CP1251 text survives the round trips.
#include <cstdint>
#include <string>

#include "Cp1251.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes = Bytes(data, size);

    // In from UTF-8: one CP1251 byte per character (or per malformed byte).
    const std::string fromUtf8 = cp1251::FromUtf8(bytes);
    FuzzCheck(fromUtf8.size() <= bytes.size(), "no longer than its UTF-8");
    const bool valid = cp1251::IsValidUtf8(bytes);
    FuzzCheck(!valid || cp1251::FromUtf8(cp1251::ToUtf8(fromUtf8)) == fromUtf8, "CP1251 of UTF-8 round-trips");

    // In from UTF-16 (the clipboard's form).
    std::u16string utf16(size / 2, u'\0');
    for (std::size_t i = 0; i < utf16.size(); ++i) utf16[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    const std::string fromUtf16 = cp1251::FromUtf16(utf16);
    FuzzCheck(fromUtf16.size() <= utf16.size(), "no longer than its UTF-16");

    // Out: the bytes as CP1251 go to UTF-8 and UTF-16 and come back unchanged.
    const std::string utf8 = cp1251::ToUtf8(bytes);
    FuzzCheck(cp1251::IsValidUtf8(utf8), "valid UTF-8 out");
    FuzzCheck(cp1251::FromUtf8(utf8) == bytes, "CP1251 through UTF-8 and back");
    FuzzCheck(cp1251::FromUtf16(cp1251::ToUtf16(bytes)) == bytes, "CP1251 through UTF-16 and back");

    const std::string upper = cp1251::ToUpper(bytes);
    FuzzCheck(upper.size() == bytes.size() && cp1251::ToUpper(upper) == upper, "upper case is stable");
    FuzzCheck(cp1251::ToUpper(cp1251::ToLower(upper)) == upper, "letters go down and up again");
    return 0;
}
