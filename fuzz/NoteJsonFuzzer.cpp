// Feeds arbitrary bytes to the readers of one note and of the stored notes list, and checks what
// must hold for any input: no crash, and whatever reads back is written in a form that reads back
// to the same notes.
#include "model/NoteJson.h"
#include "support/Text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition) __builtin_trap();
}

class FixedClock final : public brimvale::Clock {
public:
    brimvale::Timestamp now() const override { return {12345.5}; }
};

bool sameNote(const brimvale::NoteItem& a, const brimvale::NoteItem& b)
{
    return a.id == b.id && a.title == b.title && a.text == b.text && a.createdAt == b.createdAt &&
           a.updatedAt == b.updatedAt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brimvale;
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    const FixedClock clock;

    if (const auto note = decodeNote(json, clock)) {
        const std::string written = encodeNote(*note);
        require(isValidUtf8(written));
        const auto again = decodeNote(written, clock);
        require(again && sameNote(*again, *note));
    }
    if (const auto notes = decodeNotes(json, clock)) {
        const std::string written = encodeNotes(*notes);
        require(isValidUtf8(written));
        const auto again = decodeNotes(written, clock);
        require(again && again->size() == notes->size());
        for (std::size_t i = 0; i < notes->size(); ++i)
            require(sameNote((*again)[i], (*notes)[i]));
    }
    return 0;
}
