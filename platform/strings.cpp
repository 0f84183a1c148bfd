/*
 * Helpers for NUL-terminated byte strings, where every length counts the terminator. StrConcat
 * therefore drops the first string's terminator and keeps the second's. PathCutAfterDir ends a
 * path in place and returns what it overwrote.
 */
#include "platform/strings.h"

#include <cstring>

namespace dh {

uint32_t StrLength(const char* text) {
    return static_cast<uint32_t>(std::strlen(text)) + 1;
}

MemBlock StrConcat(const char* first, const char* second) {
    // For "ab" and "cd", firstLength is 2 and secondLength is 3. The block of 5 bytes ends with
    // the second string's terminator.
    const uint32_t firstLength = StrLength(first) - 1;
    const uint32_t secondLength = StrLength(second);
    MemBlock block = MemAlloc(firstLength + secondLength);
    if (!block) return block;
    std::memcpy(block.Data(), first, firstLength);
    std::memcpy(block.Data() + firstLength, second, secondLength);
    return block;
}

PathCut PathCutAfterDir(char* path) {
    char* cut = path;
    for (char* p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/') cut = p + 1;
    }
    // The byte after the last separator is saved so the caller can restore it. "a\b.txt" becomes
    // "a\" with 'b' saved; without a separator, cut stays at the start and the first byte is
    // saved.
    const PathCut result{cut, *cut};
    *cut = '\0';
    return result;
}

MemBlock StrWiden(const char* text) {
    const uint32_t length = StrLength(text);
    MemBlock block = MemAlloc(length * 2);
    if (!block) return block;
    for (uint32_t i = 0; i < length; ++i) {
        block.Data()[2 * i] = static_cast<uint8_t>(text[i]);
        block.Data()[2 * i + 1] = 0;
    }
    return block;
}

bool StrStartsWith(const char* text, const char* prefix, CaseRule rule) {
    for (; *prefix != '\0'; ++prefix, ++text) {
        // Under UpperPrefix the prefix is not folded, so a lower-case letter in it can never match
        // the folded text. A text that ends before the prefix does fails.
        const char want = rule == CaseRule::FoldBoth ? AsciiUpper(*prefix) : *prefix;
        if (*text == '\0' || AsciiUpper(*text) != want) return false;
    }
    return true;
}

bool StrCopyUpper(const char* source, std::span<char> destination) {
    const uint32_t length = StrLength(source);
    // The length includes the terminator, so "abc" needs a destination of 4 bytes.
    if (length > destination.size()) return false;
    for (uint32_t i = 0; i < length; ++i)
        destination[i] = AsciiUpper(source[i]);
    return true;
}

}  // namespace dh
