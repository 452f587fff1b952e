#pragma once

// Thread-safety: plain values; any thread.

#include <string>

namespace velora {

// Why a mapping file could not be imported or exported. The alert the user sees is built
// from `description` and `recoverySuggestion`; `detail` keeps what the parsers said, for
// the command-line tool and diagnostics.
struct MappingFileError final {
    enum class Reason {
        read,         // the file could not be read (or is far too large to be a mapping file)
        format,       // neither a mapping file nor a property list
        invalidFile,  // a property list, but not one an older version exported
        encode,       // a record could not be written as JSON
        write,        // the file could not be written
    };

    Reason reason;
    std::string description;
    std::string recoverySuggestion;
    std::string detail;

    bool operator==(const MappingFileError&) const = default;
};

}  // namespace velora
