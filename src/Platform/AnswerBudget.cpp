#include "Platform/AnswerBudget.h"

#include <cstring>

namespace {
// The parser refuses documents nested deeper than this; what is left out is held to the same.
constexpr int kNestingLimit = 1024;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Objects and arrays outside strings: exact for a well-formed body; for a broken one the parser stops early anyway.
qsizetype countContainers(const QByteArray& body) {
    qsizetype count = 0;
    const char* p = body.constData();
    const char* const end = p + body.size();
    while (p < end) {
        const char c = *p++;
        if (c == '{' || c == '[') {
            ++count;
        } else if (c == '"') {
            while (p < end) {
                const char s = *p++;
                if (s == '\\') {
                    if (p < end)
                        ++p;
                } else if (s == '"') {
                    break;
                }
            }
        }
    }
    return count;
}

// Copies the body, leaving out every object and array past the budget, and reads all of it as the parser does
// (the parser itself reads only what is kept). The copy drops the blanks between values.
class Pruner {
public:
    Pruner(const QByteArray& body, qsizetype budget)
        : m_p(body.constData()), m_end(body.constData() + body.size()), m_budget(budget) {
        m_out.reserve(body.size());
    }

    bool run() {
        // The parser allows a byte-order mark before the document.
        if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0)
            m_p += 3;
        skipSpace();
        if (!value(true, 0))
            return false;
        skipSpace();
        return m_p == m_end || fail("garbage at the end of the document");
    }

    QByteArray takeOutput() { return std::exchange(m_out, QByteArray()); }
    qsizetype kept() const { return m_kept; }
    const QString& error() const { return m_error; }

private:
    bool fail(const char* why) {
        if (m_error.isEmpty())
            m_error = QString::fromLatin1(why);
        return false;
    }
    void skipSpace() {
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
    }
    bool at(char c) const { return m_p < m_end && *m_p == c; }
    // A value starting here that the budget no longer affords.
    bool overBudget() const { return (at('{') || at('[')) && m_kept >= m_budget; }

    bool value(bool keep, int depth) {
        if (m_p >= m_end)
            return fail("unterminated document");
        const char* start = m_p;
        bool ok = false;
        switch (*m_p) {
        case '{':
            return object(keep, depth + 1);
        case '[':
            return array(keep, depth + 1);
        case '"':
            ok = string();
            break;
        case 't':
            ok = literal("true");
            break;
        case 'f':
            ok = literal("false");
            break;
        case 'n':
            ok = literal("null");
            break;
        default:
            ok = number();
            break;
        }
        if (ok && keep)
            m_out.append(start, m_p - start);
        return ok;
    }

    bool array(bool keep, int depth) {
        if (depth > kNestingLimit)
            return fail("too deeply nested document");
        ++m_p;
        if (keep) {
            ++m_kept;
            m_out += '[';
        }
        skipSpace();
        bool keeping = keep;
        bool first = true;
        if (at(']')) {
            ++m_p;
        } else {
            for (;;) {
                skipSpace();
                // An array keeps its first items: once one is not afforded, the rest of it goes too.
                if (keeping && overBudget())
                    keeping = false;
                if (keeping && !first)
                    m_out += ',';
                if (!value(keeping, depth))
                    return false;
                first = false;
                skipSpace();
                if (at(',')) {
                    ++m_p;
                    continue;
                }
                if (at(']')) {
                    ++m_p;
                    break;
                }
                return fail(m_p == m_end ? "unterminated array" : "missing value separator");
            }
        }
        if (keep)
            m_out += ']';
        return true;
    }

    bool object(bool keep, int depth) {
        if (depth > kNestingLimit)
            return fail("too deeply nested document");
        ++m_p;
        if (keep) {
            ++m_kept;
            m_out += '{';
        }
        skipSpace();
        bool first = true;
        if (at('}')) {
            ++m_p;
        } else {
            for (;;) {
                skipSpace();
                if (!at('"'))
                    return fail(m_p == m_end ? "unterminated object" : "missing member name");
                const char* name = m_p;
                if (!string())
                    return false;
                const char* nameEnd = m_p;
                skipSpace();
                if (!at(':'))
                    return fail("missing name separator");
                ++m_p;
                skipSpace();
                // An object keeps its other members. The answer's own members (its status beside the records, say)
                // are kept past the budget too, up to a few, though what they hold stays within it.
                bool keepMember = keep && !overBudget();
                if (keep && !keepMember && depth == 1 && m_topReserve > 0) {
                    --m_topReserve;
                    keepMember = true;
                }
                if (keepMember) {
                    if (!first)
                        m_out += ',';
                    m_out.append(name, nameEnd - name);
                    m_out += ':';
                    first = false;
                }
                if (!value(keepMember, depth))
                    return false;
                skipSpace();
                if (at(',')) {
                    ++m_p;
                    continue;
                }
                if (at('}')) {
                    ++m_p;
                    break;
                }
                return fail(m_p == m_end ? "unterminated object" : "missing value separator");
            }
        }
        if (keep)
            m_out += '}';
        return true;
    }

    // As the parser reads a string: any escape but a broken \u, and well-formed UTF-8.
    bool string() {
        ++m_p;
        while (m_p < m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                ++m_p;
                return true;
            }
            if (c == '\\') {
                ++m_p;
                if (m_p == m_end)
                    break;
                if (*m_p++ == 'u') {
                    for (int i = 0; i < 4; ++i, ++m_p) {
                        if (m_p == m_end || !isHexDigit(*m_p))
                            return fail("invalid escape sequence");
                    }
                }
                continue;
            }
            if (c < 0x80) {
                ++m_p;
                continue;
            }
            if (!utf8Sequence())
                return fail("invalid UTF8 string");
        }
        return fail("unterminated string");
    }

    // One multi-byte UTF-8 sequence: no overlong forms, no surrogates, nothing beyond U+10FFFF.
    bool utf8Sequence() {
        const auto lead = static_cast<unsigned char>(*m_p);
        int more = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (m_end - m_p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            const auto next = static_cast<unsigned char>(m_p[i]);
            if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
                return false;
        }
        m_p += more + 1;
        return true;
    }

    // As the parser reads a number: a sign, digits with no leading zero, a fraction, an exponent.
    bool number() {
        qsizetype digits = 0;
        if (at('-'))
            ++m_p;
        if (at('0')) {
            ++m_p;
            ++digits;
        } else {
            for (; m_p < m_end && isDigit(*m_p); ++m_p)
                ++digits;
        }
        if (at('.')) {
            ++m_p;
            for (; m_p < m_end && isDigit(*m_p); ++m_p)
                ++digits;
        }
        if (digits == 0)
            return fail("illegal number");
        if (at('e') || at('E')) {
            ++m_p;
            if (at('+') || at('-'))
                ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                return fail("illegal number");
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        return true;
    }

    bool literal(const char* word) {
        const auto length = qsizetype(std::strlen(word));
        if (m_end - m_p < length || std::memcmp(m_p, word, size_t(length)) != 0)
            return fail("illegal value");
        m_p += length;
        return true;
    }

    const char* m_p;
    const char* const m_end;
    const qsizetype m_budget;
    QByteArray m_out;
    qsizetype m_kept = 0;
    // Members of the answer's own object kept past the budget: a handful, whatever the answer holds.
    int m_topReserve = 64;
    QString m_error;
};
} // namespace

AnswerBudget::Result AnswerBudget::bound(const QByteArray& body, qsizetype maxContainers) {
    Result result;
    result.json = body;
    // Every object or array takes at least two bytes: a smaller body cannot be over the budget.
    if (body.size() / 2 <= maxContainers)
        return result;
    result.containers = countContainers(body);
    result.kept = result.containers;
    if (result.containers <= maxContainers)
        return result;
    Pruner pruner(body, maxContainers);
    if (!pruner.run()) {
        result.json.clear();
        result.kept = 0;
        result.error = pruner.error();
        return result;
    }
    result.json = pruner.takeOutput();
    result.kept = pruner.kept();
    return result;
}
