/*
 * Converts between code page 437 bytes and UTF-8 text. Bytes below 0x80 pass through as ASCII, and
 * higher ones map through kCp437ToUnicode. The reverse direction searches that table linearly.
 * Utf8ToCp437 and Utf8Valid both step through text by the lengths from Utf8Decode, which rejects
 * overlong, surrogate, out-of-range and cut-short sequences.
 */
#include "platform/cp437_utf8.h"

#include "platform/cp437.h"

namespace dh {

namespace {

// Writes one to three bytes; for example U+00E9 becomes 0xC3 0xA9.
void Utf8Append(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The character at `at` and the number of its bytes; 0 bytes for a broken sequence.
struct Decoded {
    char32_t code;
    size_t length;
};
Decoded Utf8Decode(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    size_t follow = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    // Leads 0xC0 and 0xC1 fall through to the rejection, since they could only begin overlong
    // forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        follow = 1;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        follow = 2;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        follow = 3;
        code = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {0, 0};
    }
    // A three-byte lead with only two bytes left gives 2 <= 2 and fails.
    if (text.size() - at <= follow) return {0, 0};  // cut short
    for (size_t i = 1; i <= follow; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {0, 0};
        code = code << 6 | (next & 0x3F);
    }
    // smallest rejects overlong forms such as E0 80 80, which would decode to 0.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
    return {code, follow + 1};
}

}  // namespace

std::string Cp437ToUtf8(std::span<const uint8_t> text) {
    std::string out;
    out.reserve(text.size());
    for (const uint8_t byte : text)
        Utf8Append(out, byte < 0x80 ? char32_t{byte} : kCp437ToUnicode[byte]);
    return out;
}

std::vector<uint8_t> Utf8ToCp437(std::string_view text, uint8_t missing) {
    std::vector<uint8_t> out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const Decoded decoded = Utf8Decode(text, at);
        // A broken sequence yields one missing byte and skips only its first byte, so decoding
        // resumes at the next byte.
        if (decoded.length == 0) {
            out.push_back(missing);
            ++at;
            continue;
        }
        at += decoded.length;
        if (decoded.code < 0x80) {
            out.push_back(static_cast<uint8_t>(decoded.code));
            continue;
        }
        uint8_t found = missing;
        // Only the upper half is searched; if the table repeats a value, the lowest index wins.
        for (size_t i = 0x80; i < kCp437ToUnicode.size(); ++i) {
            if (kCp437ToUnicode[i] == decoded.code) {
                found = static_cast<uint8_t>(i);
                break;
            }
        }
        out.push_back(found);
    }
    return out;
}

bool Utf8Valid(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        const Decoded decoded = Utf8Decode(text, at);
        if (decoded.length == 0) return false;
        at += decoded.length;
    }
    return true;
}

size_t Utf8CharacterCount(std::string_view text) {
    size_t count = 0;
    // Counts bytes that are not continuation bytes (10xxxxxx), without checking validity.
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace dh
