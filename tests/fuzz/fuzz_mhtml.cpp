// The manual file as the manual viewer reads it: a web archive taken apart
// into its parts, each part looked up the way the page refers to it.
#include <cstdint>

#include "Cp1251.h"
#include "fuzz_support.h"
#include "mhtml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    mhtml::Archive archive;
    std::string reason;
    const bool message = mhtml::LooksLikeMessage(Bytes(data, size));
    if (!mhtml::ReadArchive(Bytes(data, size), archive, reason)) {
        FuzzCheck(!reason.empty(), "a refusal has a reason");
        FuzzCheck(archive.parts.empty(), "a refused archive keeps no parts");
        return 0;
    }
    FuzzCheck(message, "an archive begins with a header line");
    FuzzCheck(!archive.parts.empty() && archive.root < archive.parts.size(), "the page is one of the parts");
    for (const mhtml::Part& part : archive.parts) {
        // No transfer encoding makes content longer than the bytes it came in.
        FuzzCheck(part.body.size() <= size, "a part is no longer than the file");
        FuzzCheck(!part.type.empty(), "every part has a type");
        // A location that is itself a cid: URL names a Content-ID instead.
        const bool cidLocation = cp1251::ToLower(part.location.substr(0, 4)) == "cid:";
        const mhtml::Part* byLocation = mhtml::FindPart(archive, part.location);
        FuzzCheck(part.location.empty() || cidLocation || (byLocation && byLocation->location == part.location),
                  "a part is found by its location");
        const mhtml::Part* byId = mhtml::FindPart(archive, "cid:" + part.contentId);
        FuzzCheck(part.contentId.empty() || part.contentId.find('%') != std::string::npos ||
                      (byId && byId->contentId == part.contentId),
                  "a part is found by its Content-ID");
        FuzzCheck(!mhtml::TextCharset(part).empty(), "a text has a charset");
    }
    return 0;
}
