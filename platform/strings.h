// Byte strings ended by one NUL, and the few path operations the file layer and installer need.
//
// Texts here are 8-bit (code page 437 for what is shown, ASCII for names); no operation converts
// code pages. Case rules fold ASCII a-z only, as names on the original platform did.
#pragma once

#include <cstdint>
#include <span>

#include "platform/memory.h"

namespace dh {

// Number of bytes including the terminator.
uint32_t StrLength(const char* text);

// A new block holding `first` immediately followed by `second` and one terminator; an empty block
// when no memory is left. The caller owns the block.
MemBlock StrConcat(const char* first, const char* second);

// Where PathCutAfterDir wrote its NUL and the byte that stood there, so that it can be put back.
struct PathCut {
    char* position;
    char saved;
};
// Ends the path right behind its last "\" or "/" (the path keeps its separator); without a
// separator the path becomes empty.
PathCut PathCutAfterDir(char* path);

// A new block of 16-bit little-endian units, each the zero-extended byte of the text, terminator
// included; an empty block when no memory is left.
MemBlock StrWiden(const char* text);

enum class CaseRule : uint8_t {
    UpperPrefix,  // a-z in the text count as A-Z; the prefix is expected in upper case
    FoldBoth,     // a-z count as A-Z in the text and in the prefix
};
// True when the text begins with the prefix under the case rule; an empty prefix always matches.
bool StrStartsWith(const char* text, const char* prefix, CaseRule rule);

// Copies the text and its terminator, turning ASCII a-z into A-Z. Returns false and writes
// nothing when the destination cannot hold the whole text.
bool StrCopyUpper(const char* source, std::span<char> destination);

constexpr char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

}  // namespace dh
