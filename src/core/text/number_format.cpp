#include "core/text/number_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vexlume {

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Rounds the decimal digits in work[first .. last] (one digit a byte) up by
// one unit in the last place, carrying as far as needed. work[first - 1]
// must exist and hold '0' for a carry out of the first digit.
void CarryUp(char* work, int last) {
    int p = last;
    while (work[p] == '9') work[p--] = '0';
    ++work[p];
}

// Writes integer digits (without leading zeros, at least one) and six
// decimals from a digit buffer whose integer part spans work[0 ..
// integerEnd] (work[0] being the carry place).
void AppendDigits(std::string& out, const char* work, int integerEnd) {
    int first = 0;
    while (first < integerEnd && work[first] == '0') ++first;
    out.append(work + first, static_cast<std::size_t>(integerEnd + 1 - first));
    out.push_back('.');
    out.append(work + integerEnd + 1, 6);
}

// The general way: 17 significant digits from the library's correctly
// rounded conversion, then six decimals.
void AppendFixed6Slow(std::string& out, double magnitude) {
    char sci[40];
    *std::to_chars(sci, sci + sizeof sci - 1, magnitude, std::chars_format::scientific, 16).ptr =
        '\0';
    char digits[17];
    digits[0] = sci[0];
    for (int i = 0; i < 16; ++i) digits[i + 1] = sci[2 + i];
    const int exponent = std::atoi(sci + 19);

    // The value is 0.d1d2...d17 x 10^(exponent + 1).
    const int pointAt = exponent + 1;
    const int integerDigits = pointAt > 1 ? pointAt : 1;
    char work[400];
    const int length = integerDigits + 7;  // integer digits, six decimals, first dropped digit
    work[0] = '0';
    for (int p = 0; p < length; ++p) {
        const int index = p - (integerDigits - pointAt);
        work[p + 1] = index >= 0 && index < 17 ? digits[index] : '0';
    }
    if (work[length] >= '5') CarryUp(work, length - 1);
    AppendDigits(out, work, integerDigits);
}

// The same result by exact integer arithmetic, for the values our files
// mostly hold (2^-12 <= value < 10^16): the value is I + F / 2^64 exactly.
// Returns false when the value is outside that range.
bool AppendFixed6Fast(std::string& out, double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biasedExponent = static_cast<int>(bits >> 52);
    if (biasedExponent == 0) return false;  // subnormal: far below 2^-12 anyway
    const std::uint64_t mantissa =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int shift = biasedExponent - 1075;  // magnitude = mantissa x 2^shift
    if (shift < -64 || shift > 1) return false;
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) << (64 + shift);
    const auto integer = static_cast<std::uint64_t>(scaled >> 64);
    std::uint64_t rest = static_cast<std::uint64_t>(scaled);
    if (integer >= 10000000000000000ull) return false;

    // work: carry place, integer digits, then up to 24 decimals, eight at a
    // time; enough for 17 significant digits and the first dropped one.
    char work[64];
    work[0] = '0';
    char* intEnd = std::to_chars(work + 1, work + 21, integer).ptr;
    const int integerDigits = static_cast<int>(intEnd - (work + 1));
    int length = integerDigits;  // digits in work[1 .. length]
    // With two or more integer digits, 16 decimals hold the 17th significant
    // digit and the one after it.
    const int chunks = integer >= 10 ? 2 : 3;
    for (int chunk = 0; chunk < chunks; ++chunk) {
        const unsigned __int128 scaledChunk = static_cast<unsigned __int128>(rest) * 100000000u;
        auto eight = static_cast<std::uint32_t>(scaledChunk >> 64);
        rest = static_cast<std::uint64_t>(scaledChunk);
        for (int k = 7; k >= 1; k -= 2) {
            const char* pair = kDigitPairs + std::size_t{2} * (eight % 100);
            work[length + k] = pair[0];
            work[length + k + 1] = pair[1];
            eight /= 100;
        }
        length += 8;
    }
    // The first significant digit (the value is at least 2^-12, so one of
    // the first four decimals when the integer part is zero).
    int first = 1;
    if (integer == 0) {
        first = integerDigits + 1;
        while (work[first] == '0') ++first;
    }
    const int seventeenth = first + 16;
    // Round to 17 significant digits: ties to even on the exact value.
    const char next = work[seventeenth + 1];
    bool beyond = rest != 0;
    for (int p = seventeenth + 2; p <= length && !beyond; ++p) beyond = work[p] != '0';
    const bool up = next > '5' || (next == '5' && (beyond || (work[seventeenth] - '0') % 2 == 1));
    for (int p = seventeenth + 1; p <= length; ++p) work[p] = '0';
    if (up) CarryUp(work, seventeenth);
    // Then to six decimals, ties away from zero.
    if (work[integerDigits + 7] >= '5') CarryUp(work, integerDigits + 6);
    AppendDigits(out, work, integerDigits);
    return true;
}

// Twice the most the first rounding to 17 significant digits can move a
// value (half a unit of its 17th digit), as a fraction of 2^64 of a
// millionth, for every binary exponent of 4e-7 <= magnitude < 10^10: the
// figure for the most integer digits a value of that exponent can have
// (a value below 1 counts as one digit; more digits only make the guard
// larger, which sends more values the fuller way, never fewer). For d
// integer digits the half unit is 10^(d - 11) millionths.
constexpr int kLowestExponent = -22;  // 2^-22 < 4e-7
constexpr int kHighestExponent = 33;  // 10^10 < 2^34
struct ExponentGuards {
    std::uint64_t guard[kHighestExponent - kLowestExponent + 1] = {};
    constexpr ExponentGuards() {
        constexpr std::uint64_t kTwice = 3689348814741910323ull;  // 2 * 2^64 / 10, rounded down
        for (int e = kLowestExponent; e <= kHighestExponent; ++e) {
            // Integer digits of the largest value below 2^(e + 1).
            int digits = 1;
            if (e >= 0) {
                const std::uint64_t largest = (std::uint64_t{1} << (e + 1)) - 1;
                for (std::uint64_t v = largest; v >= 10; v /= 10) ++digits;
            }
            std::uint64_t divisor = 1;
            for (int k = digits; k < 10; ++k) divisor *= 10;
            guard[e - kLowestExponent] = kTwice / divisor + 1;
        }
    }
};
constexpr ExponentGuards kExponentGuards;

// The quickest way, for 4e-7 <= magnitude < 10^10, the numbers our files
// hold: the exact value times 10^6 as an integer Q and a remainder f in
// [0, 1); the six decimals are Q, or Q + 1 when f is past one half. The
// first rounding to 17 significant digits moves the value by at most half
// a unit of its 17th digit (see kExponentGuards), so it can only matter when
// f lies within that of one half: then, and for every other magnitude,
// returns nullptr and a fuller way decides.
char* WriteFixed6Direct(char* out, double magnitude) {
    if (!(magnitude >= 4e-7 && magnitude < 1e10)) return nullptr;
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const std::uint64_t mantissa =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int biased = static_cast<int>(bits >> 52);
    const int k = 1075 - biased;  // magnitude = mantissa / 2^k, 18 <= k <= 74
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 1000000u;
    const auto q = static_cast<std::uint64_t>(scaled >> k);
    // The remainder's first 64 bits, a fraction of 2^64 (k <= 74 loses only
    // bits far below any guard), then its distance from one half.
    const auto f = static_cast<std::uint64_t>((scaled << (128 - k)) >> 64);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    const std::uint64_t distance = f >= kHalf ? f - kHalf : kHalf - f;
    if (distance <= kExponentGuards.guard[biased - 1023 - kLowestExponent]) return nullptr;
    const std::uint64_t rounded = q + (f > kHalf ? 1 : 0);

    const std::uint64_t integer = rounded / 1000000;
    char* end = out;
    if (integer < 10)
        *end++ = static_cast<char>('0' + integer);
    else
        end = std::to_chars(out, out + 20, integer).ptr;
    *end++ = '.';
    // The six decimals, two at a time.
    const auto decimals = static_cast<std::uint32_t>(rounded - integer * 1000000);
    const std::uint32_t high = decimals / 10000;
    const std::uint32_t rest = decimals - high * 10000;
    const std::uint32_t middle = rest / 100;
    const std::uint32_t low = rest - middle * 100;
    std::memcpy(end, kDigitPairs + std::size_t{2} * high, 2);
    std::memcpy(end + 2, kDigitPairs + std::size_t{2} * middle, 2);
    std::memcpy(end + 4, kDigitPairs + std::size_t{2} * low, 2);
    return end + 6;
}

}  // namespace

void AppendFixed6(std::string& out, double value) {
    if (std::signbit(value)) out.push_back('-');
    if (std::isnan(value)) {
        out.append("nan");
        return;
    }
    if (std::isinf(value)) {
        out.append("inf");
        return;
    }
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) {
        out.append("0.000000");
        return;
    }
    char buffer[32];
    if (char* end = WriteFixed6Direct(buffer, magnitude)) {
        out.append(buffer, end);
        return;
    }
    if (!AppendFixed6Fast(out, magnitude)) AppendFixed6Slow(out, magnitude);
}

namespace {

// The values the direct way leaves: through the text of the fuller ways.
[[gnu::noinline]] char* WriteFixed6Aside(char* out, double value) {
    std::string text;
    AppendFixed6(text, value);
    return std::copy(text.begin(), text.end(), out);
}

}  // namespace

char* WriteFixed6(char* out, double value) {
    if (std::isfinite(value)) {
        char* const start = out;
        if (std::signbit(value)) *out++ = '-';
        const double magnitude = std::fabs(value);
        // Zero (of either sign) is common in the exports: the spreads and
        // amplitudes an effect leaves at nothing.
        if (magnitude == 0.0) {
            constexpr std::string_view kZero = "0.000000";
            return std::copy(kZero.begin(), kZero.end(), out);
        }
        if (char* end = WriteFixed6Direct(out, magnitude)) return end;
        out = start;
    }
    return WriteFixed6Aside(out, value);
}

char* WriteInt(char* out, long long value) { return std::to_chars(out, out + 20, value).ptr; }

void AppendFixed6Exhaustive(std::string& out, double value) {
    if (std::signbit(value)) out.push_back('-');
    AppendFixed6Slow(out, std::fabs(value));
}

std::string FormatFixed6(double value) {
    std::string text;
    AppendFixed6(text, value);
    return text;
}

void AppendInt(std::string& out, long long value) {
    char buffer[24];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

std::string FormatInt(long long value) {
    std::string text;
    AppendInt(text, value);
    return text;
}

}  // namespace vexlume
