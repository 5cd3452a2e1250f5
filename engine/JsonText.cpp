/*
 * Builds JSON strings byte by byte, joins them with commas into arrays, and prints a hash with
 * leading zeros.
 */
#include "JsonText.h"

#include "TextUtil.h"

std::string HashText(uint64_t hash) { return Format("%016llx", (unsigned long long)hash); }

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\')
            out += '\\', out += char(c);
        else if (c < 0x20)
            out += Format("\\u%04x", c);
        else
            out += char(c);
    }
    return out + "\"";
}

std::string JsonList(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (size_t i = 0; i < texts.size(); ++i) out += (i ? "," : "") + JsonString(texts[i]);
    return out + "]";
}
