/*
 * Converts right-to-left text from reading order to drawing order, line by line. FixRightToLeft
 * decodes the UTF-8, splits it at newlines, lets Wrap break each paragraph while it is still in
 * reading order, and passes each resulting line to ReverseLine. Lines keep their top-to-bottom
 * order; only the characters within a line move.
 */
#include "platform/loc/RightToLeft.h"

#include <algorithm>
#include <vector>

namespace pw {

bool IsRightToLeftChar(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool HasRightToLeftText(std::string_view utf8) {
    std::u32string text = DecodeUtf8(utf8);
    return std::any_of(text.begin(), text.end(), IsRightToLeftChar);
}

namespace {

bool IsLatin(char32_t c) {
    // The last range takes in accented letters, so a word such as "café" stays one run.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c < 0x250);
}
bool IsDigit(char32_t c) {
    // The second range is the Arabic-Indic digits, which IsRightToLeftChar also accepts.
    return (c >= '0' && c <= '9') || (c >= 0x660 && c <= 0x669);
}

// Reversal swaps the places of a bracket pair, so each shape must flip too: "(x)" would otherwise
// be drawn as ")x(".
char32_t Mirror(char32_t c) {
    switch (c) {
    case '(':
        return ')';
    case ')':
        return '(';
    case '[':
        return ']';
    case ']':
        return '[';
    case '{':
        return '}';
    case '}':
        return '{';
    case '<':
        return '>';
    case '>':
        return '<';
    default:
        return c;
    }
}

std::vector<std::u32string> Wrap(const std::u32string& paragraph, int maxLength) {
    std::vector<std::u32string> lines;
    if (maxLength <= 0) {
        lines.push_back(paragraph);
        return lines;
    }
    std::u32string line;
    std::size_t start = 0;
    // The <= gives an empty paragraph one pass, so it still yields one blank line. After the last
    // word, start becomes size + 1 and the loop ends.
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(U' ', start);
        if (end == std::u32string::npos) {
            end = paragraph.size();
        }
        std::u32string word = paragraph.substr(start, end - start);
        // The 1 is the joining space. With a limit of 7, "aaa bbb cc" gives "aaa bbb" (3 + 1 + 3
        // fits) and then "cc". An empty line is never pushed here, so an overlong word gets a line
        // to itself.
        if (!line.empty() && line.size() + 1 + word.size() > static_cast<std::size_t>(maxLength)) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) {
            line += U' ';
        }
        line += word;
        start = end + 1;
    }
    lines.push_back(line);
    return lines;
}

std::u32string ReverseLine(const std::u32string& line, bool keepNumbers) {
    std::u32string out;
    out.reserve(line.size());
    std::size_t i = line.size();
    while (i > 0) {
        char32_t c = line[i - 1];
        auto keepsOrder = [&](char32_t x) { return IsLatin(x) || (keepNumbers && IsDigit(x)); };
        if (keepsOrder(c)) {
            // Walk back over the whole run (with inner dots, commas and spaces between kept
            // characters, as in "3.5" or "New York") and copy it forwards.
            std::size_t end = i;
            std::size_t begin = i - 1;
            while (begin > 0) {
                char32_t p = line[begin - 1];
                // A separator joins the run only if a kept character also stands before it. For
                // "3.5" the walk goes from '5' over '.', because '3' precedes it, and copies "3.5"
                // whole; without keepNumbers it comes out as "5.3". The begin >= 2 test guards the
                // read at begin - 2.
                bool inner = (p == '.' || p == ',' || p == ' ' || p == ':') && begin >= 2 &&
                             keepsOrder(line[begin - 2]);
                if (keepsOrder(p) || inner) {
                    --begin;
                } else {
                    break;
                }
            }
            out.append(line, begin, end - begin);
            i = begin;
        } else {
            out.push_back(Mirror(c));
            --i;
        }
    }
    return out;
}

} // namespace

std::string FixRightToLeft(std::string_view utf8, int maxLineLength, bool keepNumbers) {
    std::u32string text = DecodeUtf8(utf8);
    if (std::none_of(text.begin(), text.end(), IsRightToLeftChar)) {
        return std::string(utf8);
    }
    std::u32string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) {
            end = text.size();
        }
        std::vector<std::u32string> lines = Wrap(text.substr(start, end - start), maxLineLength);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            // Every line but the very first gets a newline before it. Testing out alone would lose
            // the break after an empty first line.
            if (!out.empty() || k > 0 || start > 0) {
                out += U'\n';
            }
            out += ReverseLine(lines[k], keepNumbers);
        }
        start = end + 1;
    }
    return EncodeUtf8(out);
}

} // namespace pw
