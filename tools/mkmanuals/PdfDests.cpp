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
    const std::regex pattern("/" + key + "\\s+(\\d+)\\s+0\\s+R");
    std::smatch match;
    return std::regex_search(text, match, pattern) ? std::stoi(match[1]) : -1;
}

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
    if (!text || depth > 32)
        return;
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
    return c > 0x20 && c < 0x7f && !std::strchr("()<>[]{}/%#", c);
}

std::string Offset(size_t at) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", at);
    return entry;
}

} // namespace

bool AppendDestinations(std::string& pdf, const std::vector<Destination>& destinations, std::string& error) {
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
    const long previous = std::strtol(pdf.c_str() + startxref + 9, nullptr, 10);
    const std::string catalog = *ObjectText(pdf, root);
    const size_t dictionaryEnd = catalog.rfind(">>");
    if (dictionaryEnd == std::string::npos) {
        error = "the catalog is not a dictionary";
        return false;
    }
    const int dests = std::stoi(size[1]);
    std::string update = pdf.back() == '\n' ? "" : "\n";
    const size_t catalogAt = pdf.size() + update.size();
    update += std::to_string(root) + " 0 obj" + catalog.substr(0, dictionaryEnd) + "/Dests " +
              std::to_string(dests) + " 0 R\n>>\nendobj\n";
    const size_t destsAt = pdf.size() + update.size();
    update += std::to_string(dests) + " 0 obj\n<<\n";
    for (const Destination& destination : destinations) {
        if (destination.page < 0 || destination.page >= static_cast<int>(pages.size())) {
            error = "no page " + std::to_string(destination.page) + " for " + destination.name;
            return false;
        }
        update += "/" + EncodeName(destination.name) + " [" + std::to_string(pages[destination.page]) +
                  " 0 R /XYZ null null null]\n";
    }
    update += ">>\nendobj\n";
    const size_t xrefAt = pdf.size() + update.size();
    update += "xref\n0 1\n0000000000 65535 f \n" + std::to_string(root) + " 1\n" + Offset(catalogAt) +
              std::to_string(dests) + " 1\n" + Offset(destsAt);
    update += "trailer\n<<\n/Size " + std::to_string(dests + 1) + "\n/Root " + std::to_string(root) +
              " 0 R\n/Prev " + std::to_string(previous) + "\n";
    if (const int info = Reference(trailer, "Info"); info >= 0)
        update += "/Info " + std::to_string(info) + " 0 R\n";
    update += ">>\nstartxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";
    pdf += update;
    return true;
}

std::string DecodeName(const std::string& encoded) {
    std::string name;
    for (size_t i = 0; i < encoded.size(); ++i) {
        char* end = nullptr;
        const std::string digits = encoded.substr(i + 1, 2);
        const long value = encoded[i] == '#' ? std::strtol(digits.c_str(), &end, 16) : 0;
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

std::map<std::string, int> ReadDestinations(const std::string& pdf) {
    int root = -1;
    std::string error;
    const std::vector<int> pages = Pages(pdf, root, error);
    const std::optional<std::string> catalog = ObjectText(pdf, root);
    const int dests = catalog ? Reference(*catalog, "Dests") : -1;
    const std::optional<std::string> dictionary = dests >= 0 ? ObjectText(pdf, dests) : std::nullopt;
    std::map<std::string, int> found;
    if (!dictionary)
        return found;
    const std::regex entry("/([^\\s/\\[\\]<>()]+)\\s*\\[\\s*(\\d+)\\s+0\\s+R");
    for (auto it = std::sregex_iterator(dictionary->begin(), dictionary->end(), entry);
         it != std::sregex_iterator(); ++it) {
        const int object = std::stoi((*it)[2]);
        for (size_t page = 0; page < pages.size(); ++page)
            if (pages[page] == object)
                found[DecodeName((*it)[1])] = static_cast<int>(page);
    }
    return found;
}

} // namespace pdfdests
