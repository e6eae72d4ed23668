#include "descriptions/PageGuard.h"

#include <algorithm>
#include <array>
#include <optional>

namespace noctiva::descriptions {

namespace {

constexpr size_t npos = std::string_view::npos;

// The characters the view's parser skips as spaces between a tag's parts.
bool IsSpace(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == ' ' || (u >= 0x09 && u <= 0x0D) || u == 0xA0;
}

// Where a line may break: a word ends here.
bool IsBreak(char c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

template <size_t N>
bool OneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A name or value as the parser reads it.
struct Word {
    size_t begin = 0;  // the raw extent, quotes included
    size_t end = 0;
    std::string_view text;  // without the quotes
    bool quoted = false;
    // Read as written: not quoted and without an entity the parser would decode.
    bool Plain() const { return !quoted && text.find('&') == npos; }
};

Word ReadWord(std::string_view s, size_t& pos) {
    Word w;
    w.begin = pos;
    if (pos < s.size() && s[pos] == '"') {
        // Up to the next double quote; entities inside are decoded, but none
        // the parser accepts holds a quote.
        w.quoted = true;
        const size_t start = ++pos;
        const size_t close = s.find('"', pos);
        w.text = s.substr(start, (close == npos ? s.size() : close) - start);
        pos = close == npos ? s.size() : close + 1;
    } else if (pos < s.size() && s[pos] == '\'') {
        // Up to the next single quote that does not follow a backslash.
        w.quoted = true;
        const size_t start = ++pos;
        size_t stop = s.size();
        while (pos < s.size()) {
            const char c = s[pos++];
            if (c == '\'' && s[pos - 2] != '\\') {
                stop = pos - 1;
                break;
            }
        }
        w.text = s.substr(start, stop - start);
    } else {
        const size_t start = pos;
        while (pos < s.size()) {
            const char c = s[pos];
            if (c == '>' || (c == '/' && pos + 1 < s.size() && s[pos + 1] == '>') || c == '<' ||
                c == '=' || IsSpace(c)) {
                break;
            }
            ++pos;
        }
        w.text = s.substr(start, pos - start);
    }
    w.end = pos;
    return w;
}

void SkipSpace(std::string_view s, size_t& pos) {
    while (pos < s.size() && IsSpace(s[pos])) {
        ++pos;
    }
}

struct Attribute {
    size_t begin = 0;  // the raw extent, from the name to the end of the value
    size_t end = 0;
    Word key;
    bool hasValue = false;
    Word value;
};

struct Tag {
    enum class Kind { Start, End, Other };  // Other: a comment or declaration "<!...>"
    Kind kind = Kind::Other;
    size_t begin = 0;  // the "<"
    size_t end = 0;    // after the ">", or the end of the text
    bool terminated = false;
    Word name;
    std::vector<Attribute> attributes;
    bool selfClosed = false;  // a "/" after the attributes, which the parser skips to the ">"
};

void ReadAttributes(std::string_view s, size_t& pos, std::vector<Attribute>& out) {
    while (pos < s.size()) {
        SkipSpace(s, pos);
        if (pos < s.size() && (s[pos] == '>' || s[pos] == '/')) {
            break;
        }
        Attribute a;
        a.begin = pos;
        a.key = ReadWord(s, pos);
        if (a.key.text.empty()) {
            break;
        }
        a.end = pos;
        size_t after = pos;
        SkipSpace(s, after);
        if (after < s.size() && s[after] == '=') {
            pos = after + 1;
            SkipSpace(s, pos);
            a.hasValue = true;
            a.value = ReadWord(s, pos);
            a.end = pos;
        } else {
            pos = after;
        }
        out.push_back(a);
    }
}

// The tag that begins with the "<" at lt.
Tag ReadTag(std::string_view s, size_t lt) {
    Tag t;
    t.begin = lt;
    size_t pos = lt + 1;
    SkipSpace(s, pos);
    if (pos < s.size() && s[pos] == '!') {
        ++pos;
        const bool comment = s.substr(pos, 2) == "--";
        const size_t close = comment ? s.find("-->", pos + 2) : s.find('>', pos);
        t.terminated = close != npos;
        t.end = close == npos ? s.size() : close + (comment ? 3 : 1);
        return t;
    }
    if (pos < s.size() && s[pos] == '/') {
        t.kind = Tag::Kind::End;
        ++pos;
        t.name = ReadWord(s, pos);
    } else {
        t.kind = Tag::Kind::Start;
        t.name = ReadWord(s, pos);
        // Attributes only after a space: "<a/b>" is a tag named "a/b".
        if (pos < s.size() && IsSpace(s[pos])) {
            ReadAttributes(s, pos, t.attributes);
        }
    }
    while (pos < s.size() && s[pos] != '>') {
        t.selfClosed = t.selfClosed || s[pos] == '/';
        ++pos;
    }
    t.terminated = pos < s.size();
    t.end = t.terminated ? pos + 1 : s.size();
    return t;
}

// --- What references something outside the page --------------------------------

constexpr std::array<std::string_view, 8> kLoadingElements = {"applet", "base", "embed", "frame",
                                                              "iframe", "img",  "link",  "object"};

constexpr std::array<std::string_view, 20> kReferenceAttributes = {
    "action", "archive",    "background", "cite", "classid",  "codebase", "data",
    "dynsrc", "formaction", "href",       "icon", "longdesc", "lowsrc",   "manifest",
    "poster", "profile",    "source",     "src",  "srcset",   "usemap"};

// Whether style text could name a resource: url(...), an @import, or a form the
// check cannot see through (a CSS escape, an entity the parser decodes first).
bool CssMayLoad(std::string_view css) {
    if (css.find('&') != npos || css.find('\\') != npos) {
        return true;
    }
    const std::string lower = LowerAscii(css);
    if (lower.find("import") != npos) {
        return true;
    }
    for (size_t p = lower.find("url"); p != npos; p = lower.find("url", p + 1)) {
        size_t q = p + 3;
        SkipSpace(lower, q);
        if (q < lower.size() && lower[q] == '(') {
            return true;
        }
    }
    return false;
}

bool DropAttribute(const Attribute& a) {
    const std::string key = LowerAscii(a.key.text);
    if (key == "href") {
        // An anchor of the page itself stays.
        return !(a.hasValue && a.value.text.starts_with('#') && a.value.text.find('&') == npos);
    }
    if (OneOf(key, kReferenceAttributes)) {
        return true;
    }
    return key == "style" && a.hasValue && CssMayLoad(a.value.text);
}

// The start tag again without the attributes `keep` leaves out. What followed
// the attributes, which the parser skips up to the ">", becomes a bare ">" (or
// " />" when it held the "/" of a tag closed at once): kept as it was, it
// could join an attribute left without its value ("style" "=...").
void Rebuild(std::string_view s, const Tag& t, const std::vector<bool>& keep, std::string& out) {
    out += '<';
    out.append(s.substr(t.name.begin, t.name.end - t.name.begin));
    for (size_t i = 0; i < t.attributes.size(); ++i) {
        if (keep[i]) {
            out += ' ';
            out.append(
                s.substr(t.attributes[i].begin, t.attributes[i].end - t.attributes[i].begin));
        }
    }
    out += t.selfClosed ? " />" : ">";
}

}  // namespace

std::string WithoutReferences(std::string_view page) {
    std::string out;
    out.reserve(page.size());
    // An open style element: where it begins in `out`, and its rules so far as
    // the parser collects them (the text up to the next tag that stays, with
    // comments dropped and the text around tags taken out joined). The tag
    // that ends it is one that stays for good, so that no later removal can
    // open it again.
    std::optional<size_t> style;
    std::string css;
    // At the next tag that stays: the style element stays only if its rules
    // name nothing. True when it went.
    const auto endStyle = [&]() {
        const bool drop = style && CssMayLoad(css);
        if (drop) {
            out.resize(*style);
        }
        style.reset();
        css.clear();
        return drop;
    };
    size_t pos = 0;
    while (pos < page.size()) {
        const size_t lt = page.find('<', pos);
        const std::string_view text = page.substr(pos, (lt == npos ? page.size() : lt) - pos);
        out.append(text);
        if (style) {
            css.append(text);
        }
        if (lt == npos) {
            break;
        }
        const Tag t = ReadTag(page, lt);
        pos = t.end;
        if (!t.terminated) {
            break;  // open at the end of the page: it would join what follows
        }
        const std::string_view raw = page.substr(t.begin, t.end - t.begin);
        if (t.kind == Tag::Kind::Other) {
            out.append(raw);
            continue;
        }
        const bool plain =
            t.name.Plain() && std::all_of(t.attributes.begin(), t.attributes.end(),
                                          [](const Attribute& a) { return a.key.Plain(); });
        if (!plain) {
            continue;
        }
        const std::string name = LowerAscii(t.name.text);
        if (t.kind == Tag::Kind::End) {
            // The end tag of a style element that went goes with it.
            if (!endStyle() || name != "style") {
                out.append(raw);
            }
            continue;
        }
        if (OneOf(name, kLoadingElements)) {
            continue;
        }
        if (name == "style") {
            // A style element open at another one goes: whether its rules end
            // here depends on whether the new one stays, known only later.
            if (style) {
                out.resize(*style);
                css.clear();
            }
            style = out.size();
        } else {
            endStyle();
        }
        std::vector<bool> keep(t.attributes.size());
        for (size_t i = 0; i < keep.size(); ++i) {
            keep[i] = !DropAttribute(t.attributes[i]);
        }
        if (std::find(keep.begin(), keep.end(), false) == keep.end()) {
            out.append(raw);
        } else {
            Rebuild(page, t, keep, out);
        }
    }
    // A style element still open would take in the text of the next page.
    if (style) {
        out.resize(*style);
    }
    return out;
}

// --- What a page costs the view --------------------------------------------------

namespace {

using State = detail::MeterState;

// The inline elements of the parser: a new paragraph looks past them for an
// open paragraph to close. Every other name, unknown ones included, stops the
// look (which can only make the model's tree deeper than the parser's). A
// style rule "display: block" on one of these would stop the parser's look
// too and nest the paragraph where the model closes one; the element limit
// bounds what that can build (2,000 elements nested one in another take the
// view under 0.1 s).
constexpr std::array<std::string_view, 25> kInline = {
    "a",    "address", "b",   "big", "br",  "cite", "code", "dfn",  "em",
    "font", "html",    "i",   "img", "kbd", "nobr", "s",    "samp", "small",
    "span", "strong",  "sub", "sup", "tt",  "u",    "var"};

// Elements that never hold others.
constexpr std::array<std::string_view, 4> kEmpty = {"br", "hr", "img", "meta"};

// The parents an element may have; the parser attaches it to the nearest
// open element that fits, or to the document.
bool Allowed(std::string_view name, std::string_view parent) {
    if (name == "dd") {
        return parent == "dt" || parent == "dl";
    }
    if (name == "dt") {
        return parent == "dl";
    }
    if (name == "tr") {
        return parent == "table" || parent == "thead" || parent == "tbody" || parent == "tfoot";
    }
    if (name == "td" || name == "th") {
        return parent == "tr";
    }
    if (name == "thead" || name == "tbody" || name == "tfoot" || name == "caption") {
        return parent == "table";
    }
    return true;
}

// Spans above this are as bad as any larger one (and keep the sums small).
constexpr uint64_t kSpanCap = 1'000'000;

// A colspan or rowspan as the parser takes it: a whole number, spaces around it
// allowed; anything else leaves the span at 1. One the parser would decode an
// entity in is taken as large as a span can be.
uint64_t Span(const Tag& t, std::string_view key) {
    uint64_t span = 1;
    for (const Attribute& a : t.attributes) {
        if (!a.hasValue || LowerAscii(a.key.text) != key) {
            continue;
        }
        std::string_view v = a.value.text;
        if (v.find('&') != npos) {
            span = kSpanCap;
            continue;
        }
        while (!v.empty() && IsSpace(v.front())) {
            v.remove_prefix(1);
        }
        while (!v.empty() && IsSpace(v.back())) {
            v.remove_suffix(1);
        }
        bool negative = false;
        if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
            negative = v.front() == '-';
            v.remove_prefix(1);
        }
        if (v.empty() ||
            !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        uint64_t n = 0;
        for (const char c : v) {
            n = std::min<uint64_t>(n * 10 + static_cast<uint64_t>(c - '0'), kSpanCap);
        }
        span = negative ? 1 : std::max<uint64_t>(n, 1);
    }
    return span;
}

uint64_t Cells(const State::Table& t) {
    return std::max(t.rows, t.rowExtent) * (t.maxCols + t.spanCols);
}

// The table the open element at the top of the chain belongs to.
State::Table* NearestTable(State& s) {
    for (auto it = s.chain.rbegin(); it != s.chain.rend(); ++it) {
        if (it->table != npos) {
            return &s.tables[it->table];
        }
    }
    return nullptr;
}

bool HasOpen(const State& s, std::string_view name) {
    return std::any_of(s.chain.begin(), s.chain.end(),
                       [name](const State::Open& o) { return o.name == name; });
}

class Meter {
  public:
    Meter(const PageLimits& limits, State& s) : limits_(limits), s_(s) {}

    std::optional<std::string> Measure(std::string_view html) {
        if (html.size() > limits_.bytes - s_.bytes) {
            return "the composed page would be larger than " + std::to_string(limits_.bytes) +
                   " bytes";
        }
        s_.bytes += html.size();
        size_t pos = 0;
        while (pos < html.size()) {
            const size_t lt = html.find('<', pos);
            if (auto over = Text(html.substr(pos, (lt == npos ? html.size() : lt) - pos))) {
                return over;
            }
            if (lt == npos) {
                break;
            }
            const Tag t = ReadTag(html, lt);
            pos = t.end;
            if (t.kind == Tag::Kind::Other) {
                continue;  // the parser drops comments, even inside a word
            }
            const std::string name = t.name.Plain() ? LowerAscii(t.name.text) : std::string("?");
            // Only inline elements continue a word; a line break ends one.
            if (!OneOf(name, kInline) || name == "br") {
                s_.word = 0;
            }
            if (t.kind == Tag::Kind::Start) {
                if (auto over = Start(t, name)) {
                    return over;
                }
            } else if (!name.empty()) {
                for (size_t i = s_.chain.size(); i-- > 0;) {
                    if (s_.chain[i].name == name) {
                        s_.chain.resize(i);
                        break;
                    }
                }
            }
        }
        return std::nullopt;
    }

  private:
    // Text: the words it continues or starts.
    std::optional<std::string> Text(std::string_view text) {
        for (const char c : text) {
            s_.word = IsBreak(c) ? 0 : s_.word + 1;
            if (s_.word > limits_.wordBytes) {
                return "it holds a word of more than " + std::to_string(limits_.wordBytes) +
                       " bytes (no space or line break)";
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> Element() {
        if (++s_.elements > limits_.elements) {
            return "the composed page would hold more than " + std::to_string(limits_.elements) +
                   " elements";
        }
        return std::nullopt;
    }

    std::optional<std::string> Push(std::string name) {
        size_t table = npos;
        if (name == "table") {
            table = s_.tables.size();
            s_.tables.emplace_back();
            const auto tables = std::count_if(s_.chain.begin(), s_.chain.end(),
                                              [](const State::Open& o) { return o.table != npos; });
            if (static_cast<size_t>(tables) + 1 > limits_.tableDepth) {
                return "the composed page would hold tables nested more than " +
                       std::to_string(limits_.tableDepth) + " deep";
            }
        }
        s_.chain.push_back({std::move(name), table});
        if (s_.chain.size() > limits_.depth) {
            return "the composed page would hold elements nested more than " +
                   std::to_string(limits_.depth) + " deep";
        }
        return std::nullopt;
    }

    // A table's rows and columns changed: the sum of the cells follows.
    std::optional<std::string> Resize(State::Table& t, uint64_t before) {
        s_.cells = s_.cells - before + Cells(t);
        if (s_.cells > limits_.tableCells) {
            return "the composed page would hold more than " + std::to_string(limits_.tableCells) +
                   " table cells";
        }
        return std::nullopt;
    }

    std::optional<std::string> Row() {
        State::Table* t = NearestTable(s_);
        if (t == nullptr) {
            return std::nullopt;
        }
        const uint64_t before = Cells(*t);
        ++t->rows;
        t->rowCols = 0;
        return Resize(*t, before);
    }

    // A start tag; `name` is "?" for a name the parser would decode (no element
    // the model knows; the guarded pages hold none).
    std::optional<std::string> Start(const Tag& t, std::string name) {
        if (auto over = Element()) {
            return over;
        }
        if (name.empty()) {
            return std::nullopt;  // the parser keeps it out of the tree's nesting
        }
        // A cell or row outside any table gets a table (and a row) of its own.
        if ((name == "td" || name == "th") && !HasOpen(s_, "tr")) {
            for (const char* implied : {"table", "tr"}) {
                if (auto over = Element()) {
                    return over;
                }
                if (auto over = Push(implied)) {
                    return over;
                }
            }
            if (auto over = Row()) {
                return over;
            }
        } else if (name == "tr" && !HasOpen(s_, "table")) {
            if (auto over = Element()) {
                return over;
            }
            if (auto over = Push("table")) {
                return over;
            }
        }
        size_t p = s_.chain.size();  // the new element's parent is chain[p - 1]
        if (name == "p") {
            // A paragraph in a paragraph (inline elements between) ends the first.
            size_t q = p;
            while (q > 0 && OneOf(s_.chain[q - 1].name, kInline)) {
                --q;
            }
            if (q > 0 && s_.chain[q - 1].name == "p") {
                p = q;
            }
        }
        if ((name == "p" || name == "li") && p > 0 && s_.chain[p - 1].name == name) {
            --p;
        }
        while (p > 0 && !Allowed(name, s_.chain[p - 1].name)) {
            --p;
        }
        s_.chain.resize(p);
        if (name == "tr") {
            if (auto over = Row()) {
                return over;
            }
        } else if (name == "td" || name == "th") {
            if (State::Table* table = NearestTable(s_)) {
                const uint64_t before = Cells(*table);
                const uint64_t cols = Span(t, "colspan");
                const uint64_t rows = Span(t, "rowspan");
                table->rowCols += cols;
                table->maxCols = std::max(table->maxCols, table->rowCols);
                if (rows > 1) {
                    table->spanCols += cols;
                    table->rowExtent = std::max(table->rowExtent, table->rows + rows - 1);
                }
                if (auto over = Resize(*table, before)) {
                    return over;
                }
            }
        }
        if (OneOf(name, kEmpty) || t.selfClosed) {
            return std::nullopt;
        }
        return Push(std::move(name));
    }

    const PageLimits& limits_;
    State& s_;
};

// HTML in ASCII: the code points outside it, and the characters HTML gives a
// meaning, as numeric character references.
std::string AsciiHtml(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != '<' && c != '>' && c != '&' && c != '"') {
            out += static_cast<char>(c);
        } else {
            out += "&#";
            out += std::to_string(static_cast<uint32_t>(c));
            out += ';';
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> PageMeter::Add(std::string_view html) {
    State next = state_;
    if (auto over = Meter(limits_, next).Measure(html)) {
        return over;
    }
    state_ = std::move(next);
    return std::nullopt;
}

std::string LeftOutLine(std::string_view pageName) {
    std::u32string name;
    for (const char c : pageName) {
        name += static_cast<char32_t>(static_cast<unsigned char>(c));
    }
    return "<p><i>" + AsciiHtml(U"Страница ") + AsciiHtml(name) +
           AsciiHtml(U" не показана: она слишком велика или слишком сложна для показа.") +
           "</i></p>";
}

}  // namespace noctiva::descriptions
