/*
 * Turns an errno value, or NotAFile, into a Polish message template with %1 standing for the
 * file's name, each marked for translation under the context "file". Where a failure reads
 * differently for reading and writing, the FileUse picks one of two texts; errors met only while
 * writing get a single text. Any error not listed falls to a plain "cannot read" or "cannot write"
 * text flagged generic, so the caller adds the system's own words.
 */
#include "capture/file_error.h"

#include <cerrno>

namespace capture {

namespace {

// Marks a text that is shown in the user's language (the translation tools
// collect the marked texts under the context given).
constexpr std::string_view Translatable(const char* /*context*/, std::string_view text) {
    // The marker gives the text back unchanged; being constexpr, the marking costs nothing at run
    // time.
    return text;
}

} // namespace

FileErrorText DescribeFileError(int error, FileUse use) {
    // Only Read counts as reading; Write picks the writing text of each pair.
    const bool reading = use == FileUse::Read;
    switch (error) {
    case NotAFile:
        return {Translatable("file", "%1: to nie jest zwykły plik ani potok")};
    case EISDIR:
        return {Translatable("file", "%1: to katalog")};
    case ENOENT:
        // Creating a file fails this way only when its folder is missing.
        return {reading ? Translatable("file", "nie ma pliku %1")
                        : Translatable("file", "nie można zapisać %1: nie ma takiego katalogu")};
    case ENOTDIR:
        return {Translatable("file", "%1: część ścieżki nie jest katalogiem")};
    case EACCES:
    case EPERM:
        return {reading ? Translatable("file", "brak prawa odczytu %1")
                        : Translatable("file", "brak prawa zapisu %1")};
    case ENOSPC:
        return {Translatable("file", "nie można zapisać %1: brak miejsca na dysku")};
    case EDQUOT:
        return {Translatable("file", "nie można zapisać %1: przekroczony limit miejsca na dysku")};
    case EROFS:
        return {Translatable("file", "nie można zapisać %1: system plików jest tylko do odczytu")};
    case EFBIG:
        return {Translatable("file", "nie można zapisać %1: plik byłby za duży")};
    case ENAMETOOLONG:
        return {Translatable("file", "%1: za długa nazwa pliku")};
    case ELOOP:
        return {Translatable("file", "%1: za dużo dowiązań symbolicznych w ścieżce")};
    case EMFILE:
    case ENFILE:
        return {Translatable("file", "nie można otworzyć %1: za dużo otwartych plików")};
    case EIO:
        return {reading ? Translatable("file", "błąd odczytu %1 (błąd wejścia-wyjścia urządzenia)")
                        : Translatable("file", "błąd zapisu %1 (błąd wejścia-wyjścia urządzenia)")};
    // The generic flag is set only here, because this text does not say why the file failed.
    default:
        return {reading ? Translatable("file", "nie można odczytać %1")
                        : Translatable("file", "nie można zapisać %1"),
                true};
    }
}

} // namespace capture
