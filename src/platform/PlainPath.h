#pragma once

#include <string_view>

namespace platform {

// True when the path has no empty, "." or ".." component and no trailing "/" (a lone "/" is plain), so
// lexical normalisation would give it back unchanged.
bool isStandardizedPath(std::string_view path);

// The folder and the name of a plain absolute path other than "/", split in place; the many targets of
// one folder skip the lexical normalisation that way. False for any other path.
bool splitPlainPath(std::string_view path, std::string_view& folder, std::string_view& name);

} // namespace platform
