// Data file bytes through load, save and load again: nothing may crash or
// touch memory it should not, the program must open every file it saved, and
// a saved file must load back into the editors that saved it.

#include "app/appstate.h"
#include "files/datafile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace korvel;

namespace {

/** Loads bytes into a fresh program state in `language`; nullopt when the file is refused. */
std::optional<AppState> load(const QByteArray &bytes, Language language)
{
    AppState state;
    state.EnglishMode = language == Language::English ? -1 : 0;
    QStringList lines;
    if (!parseDataFile(bytes, language, QStringLiteral("fuzz.rk"), &lines).ok())
        return std::nullopt;
    applyDataFileLines(state.editors, state.language(), lines);
    refreshAfterOpen(state.editors, state.language());
    return state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const Language language = data[0] & 1 ? Language::English : Language::Chinese;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const std::optional<AppState> first = load(bytes, language);
    if (!first)
        return 0;
    const SaveResult saved = encodeDataFile(first->editors, language);
    if (!saved.ok)
        return 0; // a text the file cannot hold: refused, with a message
    const std::optional<AppState> second = load(saved.bytes, language);
    if (!second)
        std::abort(); // the program cannot open what it saved
    // A short row's missing cells load empty and come back as blanks once
    // saved, so the first save may still differ; from then on nothing moves.
    const SaveResult again = encodeDataFile(second->editors, language);
    if (!again.ok)
        std::abort();
    const std::optional<AppState> third = load(again.bytes, language);
    if (!third || !(third->editors == second->editors))
        std::abort(); // saving what was loaded changed the editors
    return 0;
}
