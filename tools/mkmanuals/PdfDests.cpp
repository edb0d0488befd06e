/*
 * Reads and extends a PDF by searching its bytes for object headers and keys, not by following the
 * cross-reference table. Reading and appending both start in Pages, which goes from the last
 * trailer to the catalog and down the page tree; the resulting vector turns page indexes into
 * object numbers and back. Appending leaves the old bytes alone and adds a newer catalog under the
 * same object number, which the readers then find because ObjectText takes the last definition.
 */
#include "PdfDests.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>

namespace pdfdests {

namespace {

// The text of the latest definition of an object, from "obj" to "endobj".
std::optional<std::string> ObjectText(const std::string& pdf, int number) {
    const std::string header = std::to_string(number) + " 0 obj";
    std::optional<size_t> last;
    // An incremental update repeats an object's number further down, so the search runs on to the
    // last match. The character before the match must be a blank or a line end, or "2 0 obj" would
    // also be found inside "12 0 obj".
    for (size_t at = pdf.find(header); at != std::string::npos; at = pdf.find(header, at + 1))
        if (at == 0 || pdf[at - 1] == '\n' || pdf[at - 1] == '\r' || pdf[at - 1] == ' ')
            last = at + header.size();
    if (!last)
        return std::nullopt;
    const size_t end = pdf.find("endobj", *last);
    if (end == std::string::npos)
        return std::nullopt;
    return pdf.substr(*last, end - *last);
}

// The object a dictionary key refers to ("/Key 12 0 R"); -1 when it has none.
int Reference(const std::string& text, const std::string& key) {
    // Only references of generation 0 match, in line with the "0 obj" headers that ObjectText
    // looks for. The key goes into the pattern unescaped, so it must hold no regex characters.
    const std::regex pattern("/" + key + "\\s+(\\d+)\\s+0\\s+R");
    std::smatch match;
    return std::regex_search(text, match, pattern) ? std::stoi(match[1]) : -1;
}

// The text from the last "trailer" up to its "startxref", or to the end of the file without one;
// empty when there is no trailer, which makes the lookup of /Root fail.
std::string LastTrailer(const std::string& pdf) {
    const size_t at = pdf.rfind("trailer");
    if (at == std::string::npos)
        return {};
    const size_t end = pdf.find("startxref", at);
    return pdf.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The page objects in the order of the page tree.
void CollectPages(const std::string& pdf, int node, std::vector<int>& pages, int depth) {
    const std::optional<std::string> text = ObjectText(pdf, node);
    // The depth limit ends the recursion when a damaged tree refers back to itself.
    if (!text || depth > 32)
        return;
    // A node without /Kids is a leaf, thus a page; its position in the vector becomes its page
    // index.
    if (text->find("/Kids") == std::string::npos) {
        pages.push_back(node);
        return;
    }
    const size_t open = text->find('[', text->find("/Kids"));
    const size_t close = text->find(']', open);
    if (open == std::string::npos || close == std::string::npos)
        return;
    const std::string kids = text->substr(open + 1, close - open - 1);
    const std::regex reference("(\\d+)\\s+0\\s+R");
    for (auto it = std::sregex_iterator(kids.begin(), kids.end(), reference); it != std::sregex_iterator();
         ++it)
        CollectPages(pdf, std::stoi((*it)[1]), pages, depth + 1);
}

// Sets root as soon as the trailer names it, even when a later step fails. An empty result comes
// with a reason in error.
std::vector<int> Pages(const std::string& pdf, int& root, std::string& error) {
    const std::string trailer = LastTrailer(pdf);
    root = Reference(trailer, "Root");
    if (root < 0) {
        error = "no trailer with a catalog";
        return {};
    }
    const std::optional<std::string> catalog = ObjectText(pdf, root);
    const int tree = catalog ? Reference(*catalog, "Pages") : -1;
    if (tree < 0) {
        error = "no page tree in the catalog";
        return {};
    }
    std::vector<int> pages;
    CollectPages(pdf, tree, pages, 0);
    if (pages.empty())
        error = "no pages";
    return pages;
}

bool NameCharacter(unsigned char c) {
    // The lower bound also keeps a zero byte from strchr, which would match it against the
    // string's terminator.
    return c > 0x20 && c < 0x7f && !std::strchr("()<>[]{}/%#", c);
}

// A height in points; "null" for the viewer's own.
std::string Number(double value) {
    if (value < 0)
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A text as a PDF text string: UTF-16 with its byte-order mark, in hexadecimal.
std::string TextString(const std::string& utf8) {
    std::string hex = "<FEFF";
    const auto unit = [&hex](unsigned value) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", value & 0xFFFFu);
        hex += digits;
    };
    for (size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the length of the sequence. A byte that fits no pattern
        // is taken alone, so the loop moves on by at least one byte.
        const int length = byte < 0x80         ? 1
                           : byte >> 5 == 0x6  ? 2
                           : byte >> 4 == 0xE  ? 3
                           : byte >> 3 == 0x1E ? 4
                                               : 1;
        // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. E2 82 AC starts with 2 and becomes 20AC after two shifts by six bits.
        unsigned code = length == 1 ? byte : byte & (0x3Fu >> (length - 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        i += static_cast<size_t>(length);
        if (code >= 0x10000) {
            // Code points beyond 16 bits need a surrogate pair: 1F600 less 10000 is F600, which
            // gives D83D and DE00.
            code -= 0x10000;
            unit(0xD800 + (code >> 10));
            unit(0xDC00 + (code & 0x3FF));
        } else {
            unit(code);
        }
    }
    return hex + ">";
}

// The text of a PDF text string written by TextString, for the characters of one UTF-16 unit.
std::string FromTextString(const std::string& hex) {
    std::string utf8;
    // Starts at 4 to skip the FEFF mark; the caller has already taken off the angle brackets.
    for (size_t at = 4; at + 4 <= hex.size(); at += 4) {
        const unsigned code = static_cast<unsigned>(std::strtoul(hex.substr(at, 4).c_str(), nullptr, 16));
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | code >> 6);
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | code >> 12);
            utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

std::string Offset(size_t at) {
    char entry[24];
    // A classic cross-reference entry is exactly 20 bytes, its two-character line end included,
    // because readers compute an entry's position from its index. The blank before the newline is
    // part of that.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", at);
    return entry;
}

} // namespace

bool AppendDestinations(std::string& pdf, const std::vector<Destination>& destinations, bool outline,
                        std::string& error) {
    int root = -1;
    const std::vector<int> pages = Pages(pdf, root, error);
    if (pages.empty())
        return false;
    const std::string trailer = LastTrailer(pdf);
    const std::regex sizePattern("/Size\\s+(\\d+)");
    std::smatch size;
    const size_t startxref = pdf.rfind("startxref");
    if (!std::regex_search(trailer, size, sizePattern) || startxref == std::string::npos) {
        error = "no cross-reference size";
        return false;
    }
    // The 9 skips the word "startxref"; the number after it is where the present cross-reference
    // table begins, needed for /Prev below.
    const long previous = std::strtol(pdf.c_str() + startxref + 9, nullptr, 10);
    // The dereference holds because Pages returned pages, which it does only after finding this
    // same catalog.
    const std::string catalog = *ObjectText(pdf, root);
    // The last ">>" closes the outermost dictionary, so new keys go in before it, after any nested
    // dictionaries.
    const size_t dictionaryEnd = catalog.rfind(">>");
    if (dictionaryEnd == std::string::npos) {
        error = "the catalog is not a dictionary";
        return false;
    }
    // Checked before anything is built, since target() indexes pages without a check of its own.
    for (const Destination& destination : destinations)
        if (destination.page < 0 || destination.page >= static_cast<int>(pages.size())) {
            error = "no page " + std::to_string(destination.page) + " for " + destination.name;
            return false;
        }
    // The new objects: the name dictionary, then the outline's root and its items.
    const int dests = std::stoi(size[1]);
    const int outlines = dests + 1;
    const int items = outline && !destinations.empty() ? static_cast<int>(destinations.size()) : 0;
    const int next = outlines + (items > 0 ? 1 + items : 0);
    const auto target = [&](const Destination& destination) {
        return "[" + std::to_string(pages[destination.page]) + " 0 R /XYZ null " + Number(destination.top) +
               " null]";
    };
    const auto ref = [](int object) { return std::to_string(object) + " 0 R"; };

    // The update must begin on a new line, or ObjectText would not accept the header of the new
    // catalog.
    std::string update = pdf.back() == '\n' ? "" : "\n";
    std::vector<size_t> offsets;
    // Offsets count from the start of the whole file, so each is the old size plus what the update
    // holds just before the object's header is added.
    const size_t catalogAt = pdf.size() + update.size();
    // The copied catalog text begins after "obj" and stops before the closing ">>", so both are
    // written anew around it. Keeping the root's number makes this definition replace the old one.
    update += std::to_string(root) + " 0 obj" + catalog.substr(0, dictionaryEnd) + "/Dests " + ref(dests);
    if (items > 0)
        update += " /Outlines " + ref(outlines) + " /PageMode /UseOutlines";
    update += "\n>>\nendobj\n";
    // Offsets must be pushed in the order of the object numbers, because the table below lists
    // them as one consecutive run starting at dests.
    offsets.push_back(pdf.size() + update.size());
    update += std::to_string(dests) + " 0 obj\n<<\n";
    for (const Destination& destination : destinations)
        update += "/" + EncodeName(destination.name) + " " + target(destination) + "\n";
    update += ">>\nendobj\n";
    if (items > 0) {
        offsets.push_back(pdf.size() + update.size());
        update += std::to_string(outlines) + " 0 obj\n<< /Type /Outlines /First " + ref(outlines + 1) +
                  " /Last " + ref(outlines + items) + " /Count " + std::to_string(items) + " >>\nendobj\n";
        // The items form a doubly linked list: the first has no /Prev and the last no /Next, which
        // is how a reader knows the ends.
        for (int i = 0; i < items; ++i) {
            const int object = outlines + 1 + i;
            offsets.push_back(pdf.size() + update.size());
            update += std::to_string(object) + " 0 obj\n<< /Title " + TextString(destinations[i].name) +
                      " /Parent " + ref(outlines);
            if (i > 0)
                update += " /Prev " + ref(object - 1);
            if (i + 1 < items)
                update += " /Next " + ref(object + 1);
            update += " /Dest " + target(destinations[i]) + " >>\nendobj\n";
        }
    }
    const size_t xrefAt = pdf.size() + update.size();
    // Three subsections: the head of the free list, the replaced catalog by itself, and the run of
    // new objects.
    update += "xref\n0 1\n0000000000 65535 f \n" + std::to_string(root) + " 1\n" + Offset(catalogAt) +
              std::to_string(dests) + " " + std::to_string(offsets.size()) + "\n";
    for (const size_t at : offsets)
        update += Offset(at);
    // /Prev leads to the earlier table, through which a viewer still finds the objects that this
    // update does not list.
    update += "trailer\n<<\n/Size " + std::to_string(next) + "\n/Root " + ref(root) + "\n/Prev " +
              std::to_string(previous) + "\n";
    // A reader takes the newest trailer, so the reference to the document information has to be
    // carried over.
    if (const int info = Reference(trailer, "Info"); info >= 0)
        update += "/Info " + ref(info) + "\n";
    update += ">>\nstartxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";
    // The only change to the caller's bytes, made after the last check that can fail.
    pdf += update;
    return true;
}

std::string DecodeName(const std::string& encoded) {
    std::string name;
    for (size_t i = 0; i < encoded.size(); ++i) {
        char* end = nullptr;
        const std::string digits = encoded.substr(i + 1, 2);
        const long value = encoded[i] == '#' ? std::strtol(digits.c_str(), &end, 16) : 0;
        // end stays null unless the character is '#', so other characters are copied as they are.
        // "#20" becomes a blank and skips two more characters; a '#' with fewer than two
        // characters after it is kept.
        if (end && digits.size() == 2 && *end == '\0') {
            name += static_cast<char>(value);
            i += 2;
        } else {
            name += encoded[i];
        }
    }
    return name;
}

std::string EncodeName(const std::string& name) {
    std::string encoded;
    // The unsigned type keeps bytes from 0x80 up positive, so "%02X" yields two digits and the
    // escape fits its four chars: "A b" becomes "A#20b".
    for (unsigned char c : name) {
        if (NameCharacter(c)) {
            encoded += static_cast<char>(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "#%02X", c);
            encoded += escape;
        }
    }
    return encoded;
}

std::map<std::string, Place> ReadDestinations(const std::string& pdf) {
    int root = -1;
    std::string error;
    const std::vector<int> pages = Pages(pdf, root, error);
    const std::optional<std::string> catalog = ObjectText(pdf, root);
    const int dests = catalog ? Reference(*catalog, "Dests") : -1;
    const std::optional<std::string> dictionary = dests >= 0 ? ObjectText(pdf, dests) : std::nullopt;
    std::map<std::string, Place> found;
    if (!dictionary)
        return found;
    // The /XYZ part is optional: a destination of another kind still matches, with an empty fourth
    // group, and gets the top -1.
    const std::regex entry("/([^\\s/\\[\\]<>()]+)\\s*\\[\\s*(\\d+)\\s+0\\s+R(\\s*/XYZ\\s+\\S+\\s+(\\S+))?");
    for (auto it = std::sregex_iterator(dictionary->begin(), dictionary->end(), entry);
         it != std::sregex_iterator(); ++it) {
        const int object = std::stoi((*it)[2]);
        const std::string top = (*it)[4];
        // Turns the page's object number back into its index; a destination whose object is not in
        // the page tree is left out.
        for (size_t page = 0; page < pages.size(); ++page)
            if (pages[page] == object)
                found[DecodeName((*it)[1])] = {
                    static_cast<int>(page),
                    top.empty() || top == "null" ? -1 : std::strtod(top.c_str(), nullptr)};
    }
    return found;
}

std::vector<std::string> ReadOutline(const std::string& pdf) {
    int root = -1;
    std::string error;
    // Called for root alone; the pages are not needed here.
    Pages(pdf, root, error);
    const std::optional<std::string> catalog = ObjectText(pdf, root);
    const int outlines = catalog ? Reference(*catalog, "Outlines") : -1;
    const std::optional<std::string> top = outlines >= 0 ? ObjectText(pdf, outlines) : std::nullopt;
    std::vector<std::string> titles;
    const std::regex title("/Title\\s*(<[0-9A-Fa-f]*>)");
    // Follows /First and then each /Next until a link is missing; the cap on titles ends a chain
    // that loops.
    for (int item = top ? Reference(*top, "First") : -1; item >= 0 && titles.size() < 10000;) {
        const std::optional<std::string> text = ObjectText(pdf, item);
        std::smatch match;
        if (!text || !std::regex_search(*text, match, title))
            break;
        titles.push_back(FromTextString(match[1].str().substr(1, match[1].length() - 2)));
        item = Reference(*text, "Next");
    }
    return titles;
}

} // namespace pdfdests
