/*
 * Turns a UTF-16 JSON text into a tree of variants by recursive descent. `parse` makes one Reader
 * per text; `document` checks the outer shape, and `value` picks the reading method by the next
 * character, coming back to itself through objects and lists. They all move the one cursor `_p`
 * and share the nesting depth and the table of repeated texts. A false travels straight up and
 * ends the parse, so the cursor and depth need no repair after a failure.
 */
#include "services/frame_reader.h"

#include <QHash>
#include <QVarLengthArray>
#include <QVariantList>
#include <QVariantMap>
#include <charconv>
#include <cmath>

namespace frame_reader {
namespace {

// Texts up to this long are shared when they repeat; the table stops
// growing at kMaxShared entries, so a frame of distinct texts costs no more
// than reading them plainly.
constexpr qsizetype kShareUpTo = 32;
constexpr qsizetype kMaxShared = 4096;

class Reader
{
public:
    // Only pointers into the text are kept, so the caller's text must outlive the Reader; `parse`
    // holds both for the length of one call.
    explicit Reader(QStringView text) : _p(text.data()), _end(text.data() + text.size()) {}

    bool document(QVariant& out)
    {
        skip_space();
        if (_p == _end || (at() != u'{' && at() != u'['))
            return false; // only an object or a list is a document
        if (!value(out))
            return false;
        skip_space();
        // Anything but spaces behind the closing mark refuses the text: `{} x` stops at the x with
        // `out` already filled, which is why `parse` clears the value.
        return _p == _end;
    }

private:
    // No bounds check here: the callers first make sure that `_p` is before `_end`.
    char16_t at() const { return _p->unicode(); }

    // Only the four space characters of the JSON grammar count; a no-break space, for one, stays
    // and fails the step that follows.
    void skip_space()
    {
        while (_p < _end) {
            const char16_t c = at();
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                return;
            ++_p;
        }
    }

    // Expects the cursor on the value's first character, as leading spaces are the caller's to
    // skip, and on success leaves it just behind the value.
    bool value(QVariant& out)
    {
        if (_p == _end)
            return false;
        switch (at()) {
        case u'{':
            return object(out);
        case u'[':
            return list(out);
        case u'"': {
            QString s;
            if (!string(s))
                return false;
            out = std::move(s);
            return true;
        }
        case u't':
            return word(u"true", QVariant(true), out);
        case u'f':
            return word(u"false", QVariant(false), out);
        case u'n':
            return word(u"null", QVariant::fromValue(nullptr), out);
        default:
            return number(out);
        }
    }

    bool word(QStringView w, const QVariant& v, QVariant& out)
    {
        // The length is compared first, so the view cannot reach past the end. In `[truex]` the
        // word matches and the x is left for `after_item` to refuse.
        if (_end - _p < w.size() || QStringView(_p, w.size()) != w)
            return false;
        _p += w.size();
        out = v;
        return true;
    }

    // After an item of an object or a list: a comma, or the closing mark.
    bool after_item(char16_t close, bool& closed)
    {
        // Either mark is consumed. When `closed` is false another item must follow: in `[1,]` the
        // bracket then reaches `number`, which finds no digit, and `{"a":1,}` fails for want of a
        // quote.
        skip_space();
        if (_p == _end)
            return false;
        closed = at() == close;
        if (!closed && at() != u',')
            return false;
        ++_p;
        return true;
    }

    bool object(QVariant& out)
    {
        // Bounds the recursion, and with it the use of the stack: 1024 nested levels pass, and one
        // more opening mark refuses the text. Objects and lists count together.
        if (++_depth > MAX_DEPTH)
            return false;
        ++_p; // '{'
        QVariantMap map;
        skip_space();
        if (_p < _end && at() == u'}') {
            ++_p;
        } else {
            for (;;) {
                skip_space();
                if (_p == _end || at() != u'"')
                    return false;
                QString key;
                if (!string(key))
                    return false;
                skip_space();
                if (_p == _end || at() != u':')
                    return false;
                ++_p;
                skip_space();
                QVariant v;
                if (!value(v))
                    return false;
                map.insert(key, std::move(v)); // a repeated key: the last one stands
                bool closed = false;
                if (!after_item(u'}', closed))
                    return false;
                if (closed)
                    break;
            }
        }
        --_depth;
        out = std::move(map);
        return true;
    }

    bool list(QVariant& out)
    {
        if (++_depth > MAX_DEPTH)
            return false;
        ++_p; // '['
        QVariantList items;
        skip_space();
        if (_p < _end && at() == u']') {
            ++_p;
        } else {
            for (;;) {
                skip_space();
                QVariant v;
                if (!value(v))
                    return false;
                items.append(std::move(v));
                bool closed = false;
                if (!after_item(u']', closed))
                    return false;
                if (closed)
                    break;
            }
        }
        --_depth;
        out = std::move(items);
        return true;
    }

    static int hex(char16_t c)
    {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    }

    // Reads in two stages. A text without escapes is found as a view of the input and goes through
    // `shared`; the first backslash leads to the second loop, which builds a string of its own
    // that is not shared.
    bool string(QString& out)
    {
        ++_p; // '"'
        const QChar* start = _p;
        while (_p < _end) {
            const char16_t c = at();
            if (c == u'"') {
                const QStringView plain(start, _p - start);
                ++_p;
                out = shared(plain);
                return true;
            }
            if (c == u'\\')
                break;
            if (c < 0x20)
                return false;
            ++_p;
        }
        // With escapes: copy what came so far, then go on by hand.
        QString s(start, _p - start);
        // When the first loop ran to the end of the text, this one does not start, and the
        // unclosed string is refused below.
        while (_p < _end) {
            const char16_t c = at();
            if (c == u'"') {
                ++_p;
                out = std::move(s);
                return true;
            }
            if (c < 0x20)
                return false;
            if (c != u'\\') {
                s.append(*_p++);
                continue;
            }
            if (++_p == _end)
                return false;
            const char16_t e = at();
            ++_p;
            switch (e) {
            case u'"': s.append(u'"'); break;
            case u'\\': s.append(u'\\'); break;
            case u'/': s.append(u'/'); break;
            case u'b': s.append(u'\b'); break;
            case u'f': s.append(u'\f'); break;
            case u'n': s.append(u'\n'); break;
            case u'r': s.append(u'\r'); break;
            case u't': s.append(u'\t'); break;
            case u'u': {
                if (_end - _p < 4)
                    return false;
                int code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = hex(_p[i].unicode());
                    if (h < 0)
                        return false;
                    code = code * 16 + h;
                }
                _p += 4;
                // UTF-16 units are kept as they come, pairs and lone halves alike.
                s.append(QChar(char16_t(code)));
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    QString shared(QStringView plain)
    {
        if (plain.size() > kShareUpTo)
            return plain.toString();
        const auto it = _shared.constFind(plain);
        if (it != _shared.constEnd())
            return it.value();
        QString s = plain.toString();
        if (_shared.size() < kMaxShared)
            _shared.insert(QStringView(s), s); // the view points into the kept text itself
        return s;
    }

    // The power of ten of a number's first significant digit (2 for "123",
    // -3 for "0.001", 5 for "1e5"), for a number of the grammar above that
    // is not zero. Only its sign matters to the caller, whose number lies
    // beyond what a double holds, so the exponent is read only up to a
    // bound that no number of a frame's length can reach.
    static long long decimal_magnitude(const char* s, qsizetype n)
    {
        qsizetype i = s[0] == '-' ? 1 : 0;
        long long integer_digits = 0;
        long long leading_zeros_after_point = 0;
        bool significant = false;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
            if (significant || s[i] != '0') {
                significant = true;
                ++integer_digits;
            }
        // Behind the point only the zeros before the first significant digit matter, and only when
        // the integer part was zero: `0.05` counts one.
        if (i < n && s[i] == '.')
            for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
                if (!significant) {
                    if (s[i] != '0')
                        significant = true;
                    else
                        ++leading_zeros_after_point;
                }
        long long exponent = 0;
        if (i < n && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            const bool minus = i < n && s[i] == '-';
            if (i < n && (s[i] == '+' || s[i] == '-'))
                ++i;
            // Past the bound further digits are skipped; the value stays below 10^13, so the sum
            // at the end cannot overflow.
            for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
                if (exponent < 1'000'000'000'000LL)
                    exponent = exponent * 10 + (s[i] - '0');
            if (minus)
                exponent = -exponent;
        }
        // `12.5e400` has two integer digits, so 1 + 400 = 401; `0.05e-400` has one leading zero,
        // so -2 - 400 = -402.
        const long long first = integer_digits > 0 ? integer_digits - 1 : -(leading_zeros_after_point + 1);
        return first + exponent;
    }

    bool number(QVariant& out)
    {
        const QChar* start = _p;
        auto digit = [this] { return _p < _end && at() >= u'0' && at() <= u'9'; };
        if (_p < _end && at() == u'-')
            ++_p;
        if (!digit())
            return false;
        // A leading zero ends the integer part, so in `[012]` the 1 is left over and refused by
        // `after_item`.
        if (at() == u'0')
            ++_p;
        else
            while (digit())
                ++_p;
        // Decided by spelling, not by value: `1.0` and `1e3` become doubles.
        bool whole = true;
        if (_p < _end && at() == u'.') {
            whole = false;
            ++_p;
            if (!digit())
                return false;
            while (digit())
                ++_p;
        }
        if (_p < _end && (at() == u'e' || at() == u'E')) {
            whole = false;
            ++_p;
            if (_p < _end && (at() == u'+' || at() == u'-'))
                ++_p;
            if (!digit())
                return false;
            while (digit())
                ++_p;
        }
        // The number is plain ASCII: narrow it for the conversion.
        const qsizetype n = _p - start;
        QVarLengthArray<char, 64> ascii(n);
        for (qsizetype i = 0; i < n; ++i)
            ascii[i] = char(start[i].unicode());
        if (whole) {
            // The largest number kept whole is 9223372036854775807; one more is out of range here
            // and goes on to be read as a double.
            qlonglong v = 0;
            const auto r = std::from_chars(ascii.data(), ascii.data() + n, v);
            if (r.ec == std::errc() && r.ptr == ascii.data() + n) {
                out = v;
                return true;
            }
        }
        double d = 0.0;
        const auto r = std::from_chars(ascii.data(), ascii.data() + n, d);
        if (r.ptr != ascii.data() + n)
            return false;
        // `from_chars` reports overflow and underflow with the same code and leaves `d` as it was,
        // so the sign of the magnitude tells them apart: `1e400` gives 400 and infinity, `-1e-400`
        // gives -400 and negative zero.
        if (r.ec == std::errc::result_out_of_range) {
            // Too large is infinite, too small is zero, as a reader of the text would have it.
            const bool negative = ascii[0] == '-';
            d = decimal_magnitude(ascii.data(), n) > 0 ? (negative ? -HUGE_VAL : HUGE_VAL) : (negative ? -0.0 : 0.0);
        } else if (r.ec != std::errc()) {
            return false;
        }
        out = d;
        return true;
    }

    const QChar* _p;
    const QChar* _end;
    int _depth = 0;
    // Lives as long as its Reader. The strings handed out outlast it, since they share ownership
    // of their text.
    QHash<QStringView, QString> _shared;
};

} // namespace

Result parse(QStringView text)
{
    Result r;
    Reader reader(text);
    r.ok = reader.document(r.value);
    if (!r.ok)
        r.value = QVariant();
    return r;
}

} // namespace frame_reader
