/*
 * Keeps a settings file in INI form as a list of raw lines. Values can be read and changed while
 * each untouched line, comment and blank line, the byte-order mark and the line-end style come
 * back byte for byte. Parse splits the bytes into Line records, decoding headers and keys with
 * UnescapeIniKey and values with ValueReader. Value and Keys search those records, and Apply runs
 * set and remove, which rewrite only the lines they touch. Serialize joins the raw lines again. An
 * entry is stored as a group and a leaf key, with its section's name leading the group path.
 */
#include "platform/IniDocument.h"

#include <QStringDecoder>

#include "platform/codepage/Cp1251.h"

namespace noctiva::platform {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr QLatin1String kGeneral{"General"};

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // OR-ing 0x20 lowers an upper-case letter, so 'B' and 'b' both give 11; callers check isHex
    // first.
    return (c | 0x20) - 'a' + 10;
}

// Bytes of the file as text: UTF-8, or, where that fails (a value copied from
// an old single-byte file), windows-1251.
QString decodeRun(QByteArrayView bytes, bool* clean) {
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    // *clean is only ever set to false here, never back to true, so one bad run marks the whole
    // value.
    if (!utf8.hasError()) {
        return text;
    }
    *clean = false;
    return QString::fromStdString(
        Cp1251ToUtf8(std::string_view(bytes.data(), static_cast<size_t>(bytes.size()))));
}

QByteArrayView trimmed(QByteArrayView v) {
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t')) {
        v = v.sliced(1);
    }
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t')) {
        v.chop(1);
    }
    return v;
}

// A line with nothing but spaces and its line end.
bool isBlank(const QByteArray& raw) {
    return trimmed(QByteArrayView(raw).trimmed()).isEmpty();
}

// Section, group and key names match without regard to case.
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    // For example, "a/b/c" gives the parent "a/b" and the leaf "c", while "c" gives an empty
    // parent and the leaf "c".
    return slash < 0 ? QString() : path.left(slash);
}

QString leafOf(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString firstLevel(const QString& group) {
    const qsizetype slash = group.indexOf(u'/');
    // The first level names the section header that a group's new entries go under: "a/b" gives
    // "a".
    return slash < 0 ? group : group.left(slash);
}

}  // namespace

QByteArray EscapeIniKey(const QString& key) {
    QByteArray out;
    for (const QChar c : key) {
        const char16_t ch = c.unicode();
        // A slash inside a key becomes a backslash, which UnescapeIniKey turns back into a slash.
        if (ch == u'/') {
            out += '\\';
        } else if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') ||
                   (ch >= u'0' && ch <= u'9') || ch == u'_' || ch == u'-' || ch == u'.') {
            out += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += QByteArray::number(ch, 16).toUpper().rightJustified(2, '0');
        } else {
            out += "%U";
            out += QByteArray::number(ch, 16).toUpper().rightJustified(4, '0');
        }
    }
    return out;
}

QString UnescapeIniKey(QByteArrayView raw) {
    QString out;
    QByteArray run;
    bool clean = true;
    // Plain bytes gather in run and are decoded together, so a multi-byte UTF-8 character is never
    // split.
    const auto flush = [&] {
        out += decodeRun(run, &clean);
        run.clear();
    };
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\') {
            flush();
            out += u'/';
            continue;
        }
        if (c == '%') {
            // %U takes four hex digits and % takes two. When the digits run short or are not hex,
            // the % stays a plain byte.
            const bool wide = i + 1 < raw.size() && raw[i + 1] == 'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            bool ok = first + digits <= raw.size();
            int code = 0;
            for (qsizetype k = 0; ok && k < digits; ++k) {
                ok = isHex(raw[first + k]);
                code = code * 16 + (ok ? hexValue(raw[first + k]) : 0);
            }
            if (ok) {
                flush();
                out += QChar(static_cast<char16_t>(code));
                // Jumps past the digits, and the loop's ++i lands on the next character. For
                // example, %41 at i = 0 sets i to 2.
                i = first + digits - 1;
                continue;
            }
        }
        run += c;
    }
    flush();
    return out;
}

QByteArray EscapeIniValue(const QString& value) {
    QByteArray out;
    // A string that starts with "@" would be read as a typed value.
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == u';' || ch == u',' || ch == u'=') {
            // These characters get the whole value quoted rather than escaped.
            needsQuotes = true;
        }
        // After a \x escape, a following hex digit would be read as part of it, so it gets its own
        // \x escape too. For example, U+0001 then 'a' gives \x1\x61.
        if (escapeNextIfHex && ch < 0x80 && isHex(static_cast<char>(ch))) {
            out += "\\x";
            out += QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (ch) {
            case u'\0':
                out += "\\0";
                break;
            case u'\a':
                out += "\\a";
                break;
            case u'\b':
                out += "\\b";
                break;
            case u'\f':
                out += "\\f";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            case u'\v':
                out += "\\v";
                break;
            case u'"':
            case u'\\':
                out += '\\';
                out += static_cast<char>(ch);
                break;
            default:
                // Control characters, and the byte-order mark, which a reader
                // of UTF-8 could take for the start of a text and drop.
                if (ch <= 0x1F || ch == 0x7F || ch == 0xFEFF) {
                    out += "\\x";
                    out += QByteArray::number(ch, 16);
                    escapeNextIfHex = true;
                } else if (ch < 0x80) {
                    out += static_cast<char>(ch);
                } else if (QChar::isHighSurrogate(ch) && i + 1 < text.size() &&
                           text[i + 1].isLowSurrogate()) {
                    // A surrogate pair is encoded together, so it becomes one four-byte UTF-8
                    // character.
                    out += QStringView(text).sliced(i, 2).toUtf8();
                    ++i;
                } else {
                    out += QStringView(text).sliced(i, 1).toUtf8();
                }
        }
    }
    // Leading or trailing spaces also get quotes, since the reader trims the spaces of an unquoted
    // value.
    if (needsQuotes || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' '))) {
        out = '"' + out + '"';
    }
    return out;
}

namespace {

// Reads one value of the settings file: the spaces around it, quotes,
// escapes ("\n", "\x41", "\101") and a comment after ";".
class ValueReader {
  public:
    ValueReader(QByteArrayView raw, bool* clean) : raw_(raw), clean_(clean) {}

    // Runs a state machine over the bytes: plain bytes gather in run_ and are decoded into result_
    // on Flush, while escapes append their character to result_ directly.
    QString Read() {
        while (i_ < raw_.size()) {
            const char c = raw_[i_];
            switch (state_) {
                case SkipSpaces:
                    if (c == ' ' || c == '\t') {
                        ++i_;
                    } else {
                        // i_ is not advanced, so the first non-space byte is read again in Normal.
                        state_ = Normal;
                    }
                    break;
                case Normal:
                    ReadPlain(c);
                    break;
                case Escape:
                    ReadEscape(c);
                    ++i_;
                    break;
                case HexFirst:
                    // Consumes nothing: a non-hex byte after \x gives no character and is then
                    // read as plain text.
                    state_ = isHex(c) ? Hex : Normal;
                    break;
                case Hex:
                    // Hex shifts 4 bits per digit and octal 3. For example, \101 gives (1 << 3) +
                    // 0 = 8, then (8 << 3) + 1 = 65.
                    ReadDigit(isHex(c), hexValue(c), 4);
                    break;
                case Oct:
                    ReadDigit(c >= '0' && c <= '7', c - '0', 3);
                    break;
            }
        }
        Flush();
        if (state_ == Hex || state_ == Oct) {
            // An escape still open at the end of the line is closed, so its character is kept.
            EndNumericEscape();
        }
        if (state_ == Escape || state_ == HexFirst || inQuotes_) {
            *clean_ = false;  // a dangling escape or an unterminated quote
        }
        if (!quoted_) {
            // A value that had quotes keeps all its spaces. An unquoted one loses trailing spaces,
            // but not those written as escapes.
            ChopSpaces();
        }
        return Untyped(result_);
    }

  private:
    enum State { Normal, SkipSpaces, Escape, HexFirst, Hex, Oct };

    void ReadPlain(char c) {
        if (c == '\\') {
            Flush();
            state_ = Escape;
        } else if (c == '"') {
            Flush();
            quoted_ = true;
            // Quotes toggle; between them ';' is plain text. After the closing quote, the spaces
            // that follow are skipped.
            inQuotes_ = !inQuotes_;
            if (!inQuotes_) {
                state_ = SkipSpaces;
            }
        } else if (c == ';' && !inQuotes_) {
            i_ = raw_.size();  // the rest of the line is a comment
            return;
        } else {
            run_ += c;
        }
        ++i_;
    }

    void ReadEscape(char c) {
        static constexpr char kCodes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                             {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                             {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
        state_ = Normal;
        for (const auto& code : kCodes) {
            if (c == code[0]) {
                result_ += QLatin1Char(code[1]);
                // chopLimit_ stops ChopSpaces before escaped characters, so a value ending in \t
                // keeps its tab.
                chopLimit_ = result_.size();
                return;
            }
        }
        if (c == 'x') {
            escapeValue_ = 0;
            state_ = HexFirst;
        } else if (c >= '0' && c <= '7') {
            // The first octal digit is the escape letter itself.
            escapeValue_ = c - '0';
            // Any other letter after a backslash is dropped together with the backslash.
            state_ = Oct;
        }
    }

    // "\x41" or "\101" ends at the first character that is not a digit of it.
    void ReadDigit(bool isDigit, int digit, int bits) {
        if (isDigit) {
            escapeValue_ = (escapeValue_ << bits) + digit;
            ++i_;
        } else {
            EndNumericEscape();
        }
    }

    void EndNumericEscape() {
        result_ += QChar(static_cast<char16_t>(escapeValue_));
        chopLimit_ = result_.size();
        state_ = Normal;
    }

    void Flush() {
        if (!run_.isEmpty()) {
            result_ += decodeRun(run_, clean_);
            run_.clear();
        }
    }

    void ChopSpaces() {
        while (result_.size() > chopLimit_ && (result_.back() == u' ' || result_.back() == u'\t')) {
            result_.chop(1);
        }
    }

    // Typed values: "@@" stands for a leading "@", "@Invalid()" for nothing.
    static QString Untyped(const QString& s) {
        if (s.startsWith(u"@@")) {
            return s.mid(1);
        }
        if (s == u"@Invalid()") {
            return QString();
        }
        if (s.startsWith(u"@ByteArray(") && s.endsWith(u')')) {
            // For example, @ByteArray(abc) gives abc, with the 11-character prefix and the closing
            // parenthesis removed.
            return s.mid(11, s.size() - 12);
        }
        return s;
    }

    QByteArrayView raw_;
    bool* clean_;
    qsizetype i_ = 0;
    State state_ = SkipSpaces;
    QString result_;
    QByteArray run_;
    int escapeValue_ = 0;
    bool inQuotes_ = false;
    bool quoted_ = false;
    qsizetype chopLimit_ = 0;  // spaces that came from escapes stay
};

}  // namespace

QString UnescapeIniValue(QByteArrayView raw, bool* clean) {
    return ValueReader(raw, clean).Read();
}

IniDocument IniDocument::Parse(const QByteArray& bytes) {
    IniDocument doc;
    QByteArrayView rest(bytes);
    // The UTF-8 byte-order mark is stripped and remembered, so Serialize writes it back.
    if (rest.startsWith("\xEF\xBB\xBF")) {
        doc.bom_ = true;
        rest = rest.sliced(3);
    }
    // Only the first line sets the line-end style. CRLF there makes each line this document adds
    // end in CRLF; otherwise eol_ keeps its default.
    const qsizetype firstNewline = rest.indexOf('\n');
    if (firstNewline > 0 && rest[firstNewline - 1] == '\r') {
        doc.eol_ = "\r\n";
    }

    QString sectionGroup;
    int lineNumber = 0;
    while (!rest.isEmpty()) {
        ++lineNumber;
        const qsizetype nl = rest.indexOf('\n');
        // A last line without a newline is still a line. raw keeps each line's ending, so
        // Serialize reproduces it exactly.
        const qsizetype length = nl < 0 ? rest.size() : nl + 1;
        Line line;
        line.raw = rest.first(length).toByteArray();
        rest = rest.sliced(length);

        QByteArrayView text(line.raw);
        if (text.endsWith('\n')) {
            text.chop(1);
        }
        if (text.endsWith('\r')) {
            text.chop(1);
        }
        const QByteArrayView body = trimmed(text);
        // Each problem is prefixed with its 1-based line number.
        const auto problem = [&](const char* what) {
            doc.problems_.append(
                QStringLiteral("строка %1: %2").arg(lineNumber).arg(QString::fromUtf8(what)));
        };
        // Blank and comment lines are kept verbatim with no key, so every lookup skips them.
        if (body.isEmpty() || body.front() == ';' || body.front() == '#') {
            doc.lines_.push_back(std::move(line));
            continue;
        }
        if (body.front() == '[') {
            qsizetype close = body.indexOf(']');
            if (close < 0) {
                problem("незакрытая секция");
                // An unclosed header takes the rest of the line as its name.
                close = body.size();
            }
            const QByteArrayView name = body.sliced(1, close - 1);
            // A header named General means the top level, an empty group. Other names are
            // unescaped, so [a%20b] is the group "a b".
            sectionGroup = name == QByteArrayView(kGeneral.data(), kGeneral.size())
                               ? QString()
                               : UnescapeIniKey(name);
            line.header = true;
            line.headerName = sectionGroup;
            doc.lines_.push_back(std::move(line));
            continue;
        }
        const qsizetype eq = body.indexOf('=');
        // For example, "a/b = 1" under [x] gives the path x/a/b, which is the group "x/a" and the
        // key "b".
        const QByteArrayView rawKey = eq < 0 ? QByteArrayView() : trimmed(body.first(eq));
        // A line with no '=' or with an empty name keeps only its raw text and is recorded as a
        // problem.
        if (rawKey.isEmpty()) {
            problem(eq < 0 ? "строка без знака \"=\"" : "пустое имя");
            doc.lines_.push_back(std::move(line));
            continue;
        }
        bool clean = true;
        const QString path =
            (sectionGroup.isEmpty() ? QString() : sectionGroup + u'/') + UnescapeIniKey(rawKey);
        line.group = parentOf(path);
        line.key = leafOf(path);
        line.value = UnescapeIniValue(body.sliced(eq + 1), &clean);
        if (!clean) {
            problem("значение прочитано не полностью или не в UTF-8");
        }
        // For example, "a/=1" gives an empty leaf. The line is kept but has no key, so lookups
        // never find it.
        if (line.key.isEmpty()) {
            problem("пустое имя");
        }
        doc.lines_.push_back(std::move(line));
    }
    return doc;
}

// The group always matches without regard to case, and the key does too unless exactOnly is set.
// Returns the last matching index, or -1.
qsizetype IniDocument::findEntry(const QString& group, const QString& key, bool exactOnly) const {
    qsizetype found = -1;
    for (qsizetype i = 0; i < static_cast<qsizetype>(lines_.size()); ++i) {
        const Line& line = lines_[static_cast<size_t>(i)];
        if (line.key.isEmpty() || !sameName(line.group, group)) {
            continue;
        }
        if (exactOnly ? line.key == key : line.key.compare(key, Qt::CaseInsensitive) == 0) {
            found = i;  // the last occurrence wins, as when the file is read into a map
        }
    }
    return found;
}

std::optional<QString> IniDocument::Value(const QString& group, const QString& key) const {
    // The exact spelling comes first: with both "Color" and "color" present, asking for "color"
    // gets that line even if "Color" comes later.
    qsizetype at = findEntry(group, key, true);
    if (at < 0) {
        at = findEntry(group, key, false);
    }
    if (at < 0) {
        return std::nullopt;
    }
    return lines_[static_cast<size_t>(at)].value;
}

QStringList IniDocument::Keys(const QString& group) const {
    QStringList keys;
    for (const Line& line : lines_) {
        // The first spelling seen is kept, in file order. contains compares with case, so
        // spellings that differ in case are listed separately.
        if (!line.key.isEmpty() && sameName(line.group, group) && !keys.contains(line.key)) {
            keys.append(line.key);
        }
    }
    return keys;
}

void IniDocument::Apply(const std::vector<IniChange>& changes) {
    for (const IniChange& change : changes) {
        // A change without a value removes the key.
        if (change.value) {
            set(change.group, change.key, *change.value);
        } else {
            remove(change.group, change.key);
        }
    }
}

void IniDocument::remove(const QString& group, const QString& key) {
    // Removes every spelling of the key in the group. Headers stay, even when their section is
    // left empty.
    std::erase_if(lines_, [&](const Line& line) {
        return !line.key.isEmpty() && sameName(line.group, group) && sameName(line.key, key);
    });
}

void IniDocument::set(const QString& group, const QString& key, const QString& value) {
    // The section an entry line belongs to, and the line text for it there.
    const auto sectionAt = [&](size_t index) {
        // Walks back from index to the nearest header. With none above, the entry is at the top
        // level, whose section name is empty.
        for (size_t i = index + 1; i-- > 0;) {
            if (lines_[i].header) {
                return lines_[i].headerName;
            }
        }
        return QString();
    };
    const auto entryText = [&](const QString& section) {
        const QString path = group.isEmpty() ? key : group + u'/' + key;
        // For example, the group "a/b" with the key "k" in section "a" has the path "a/b/k" and is
        // written as b\k=value.
        const QString relative =
            section.isEmpty() ? path : path.mid(section.size() + 1);  // path within the section
        return EscapeIniKey(relative) + '=' + EscapeIniValue(value);
    };

    qsizetype at = findEntry(group, key, true);
    if (at < 0) {
        at = findEntry(group, key, false);
    }
    if (at >= 0) {
        Line& line = lines_[static_cast<size_t>(at)];
        // The rewritten line keeps its own ending, so a last line without a newline stays without
        // one.
        QByteArray ending = line.raw.endsWith("\r\n") ? QByteArray("\r\n")
                            : line.raw.endsWith('\n') ? QByteArray("\n")
                                                      : QByteArray();
        line.raw = entryText(sectionAt(static_cast<size_t>(at))) + ending;
        line.key = key;
        line.value = value;
        // Other spellings of the key go.
        for (size_t i = lines_.size(); i-- > 0;) {
            const Line& other = lines_[i];
            if (static_cast<qsizetype>(i) != at && !other.key.isEmpty() &&
                sameName(other.group, group) && sameName(other.key, key)) {
                lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        return;
    }

    Line line;
    line.group = group;
    line.key = key;
    line.value = value;
    const auto insertAfter = [&](size_t index, const QString& section) {
        // A preceding line without a line end gets one first, so the new entry starts on its own
        // line.
        if (!lines_[index].raw.endsWith('\n')) {
            lines_[index].raw += eol_;
        }
        line.raw = entryText(section) + eol_;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(line));
    };
    // After the last key of the same group.
    for (size_t i = lines_.size(); i-- > 0;) {
        // A new key goes right after the last key of its group, in that key's section.
        if (!lines_[i].key.isEmpty() && sameName(lines_[i].group, group)) {
            insertAfter(i, sectionAt(i));
            return;
        }
    }
    // At the end of the section that holds the group.
    const QString section = firstLevel(group);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!lines_[i].header || !sameName(lines_[i].headerName, section)) {
            continue;
        }
        size_t last = i;
        // Trailing blank lines are passed over, so the entry goes before the blank separator. For
        // example, with a header at 0, keys at 1 and 2, a blank at 3 and a header at 4, last is 2
        // and the entry lands at 3.
        for (size_t k = i + 1; k < lines_.size() && !lines_[k].header; ++k) {
            if (!isBlank(lines_[k].raw)) {
                last = k;
            }
        }
        insertAfter(last, section);
        return;
    }
    // A new section at the end of the file.
    if (!lines_.empty()) {
        // A new section follows a blank line unless the file is empty.
        if (!lines_.back().raw.endsWith('\n')) {
            lines_.back().raw += eol_;
        }
        Line blank;
        blank.raw = eol_;
        lines_.push_back(std::move(blank));
    }
    Line header;
    header.header = true;
    header.headerName = section;
    // A section literally named General is written as [%General], which keeps it apart from
    // [General], the header Parse reads as the top level.
    const QByteArray name = section == kGeneral ? QByteArray("%General") : EscapeIniKey(section);
    header.raw = '[' + (section.isEmpty() ? QByteArray("General") : name) + ']' + eol_;
    lines_.push_back(std::move(header));
    line.raw = entryText(section) + eol_;
    lines_.push_back(std::move(line));
}

QByteArray IniDocument::Serialize() const {
    QByteArray out;
    if (bom_) {
        out += "\xEF\xBB\xBF";
    }
    for (const Line& line : lines_) {
        // Only raw text is joined, so untouched lines come back byte for byte.
        out += line.raw;
    }
    return out;
}

}  // namespace noctiva::platform
