// Trigonometry for scripts (angles in radians): sine and cosine summed from their series,
// the arc tangent by Newton's method, and the functions built from them. Quotients go
// through the division operator, so a zero divisor raises the usual error (generic 5) and
// its substituted value is the result.
#include <cmath>
#include <numbers>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/scriptmath.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::lib {

namespace {

// A series is summed until its last term is this small; Newton stops on a change this small.
constexpr double kTolerance = 1e-8;
constexpr int kNewtonSteps = 100;
// The value PI() gives scripts, and the decimals it shows with.
constexpr double kScriptPi = 3.1415926536;
constexpr int kScriptPiDecimals = 10;
constexpr double kPi = std::numbers::pi;

// The series lose every digit to cancellation for large angles (terms near 1e16 at x = 40,
// overflow past a few hundred); they are summed on the same angle brought into [-pi, pi].
double inOneTurn(double x) { return std::remainder(x, 2 * kPi); }

double sineSeries(double x0) {
    double x = inOneTurn(x0);
    double term = x, sum = x;
    for (int n = 1; std::fabs(term) > kTolerance; n += 2) {
        term = -term * x * x / ((n + 1.0) * (n + 2.0));
        sum += term;
    }
    return sum;
}

double cosineSeries(double x0) {
    double x = inOneTurn(x0);
    double term = 1, sum = 1;
    for (int n = 0; std::fabs(term) > kTolerance; n += 2) {
        term = -term * x * x / ((n + 1.0) * (n + 2.0));
        sum += term;
    }
    return sum;
}

// Newton's method on tan(y) = x from y = 1. It converges to the principal value for
// |x| <= 1 only; beyond that it lands on another branch or wanders.
double newtonArcTan(double x) {
    double y = 1;
    for (int i = 0; i < kNewtonSteps; ++i) {
        double c = cosineSeries(y);
        double next = y - (sineSeries(y) / c - x) * c * c;
        bool settled = std::fabs(next - y) <= kTolerance;
        y = next;
        if (settled || !std::isfinite(y)) break;
    }
    return y;
}

// atan(x) = sign(x) pi/2 - atan(1/x) keeps Newton's start within its reach.
double arcTan(double x) {
    if (std::isnan(x) || std::fabs(x) <= 1) return newtonArcTan(x);
    return std::copysign(kPi / 2, x) - newtonArcTan(1 / x);
}

// Calls `fn` with the numeric argument; anything else is an argument error.
template <class Fn>
Value withNumber(Frame& f, Fn fn) {
    if (!f.arg(1).isNumber()) return raiseArgError(f, kNoClassicSubCode);
    return fn(f.arg(1).asDouble());
}

Value sine(double x) { return computed(sineSeries(x)); }
Value cosine(double x) { return computed(cosineSeries(x)); }
Value tangent(double x) { return opDiv(sine(x), cosine(x)); }
Value one() { return Value::integer(1); }

// ATN(x / SQRT(1 - x^2)), where SQRT of a negative number is 0: from |x| = 1 on the
// quotient is a zero divisor, and what the error block substitutes goes on.
Value arcSine(double x) {
    double rest = 1 - x * x;
    Value q = opDiv(computed(x), computed(rest > 0 ? std::sqrt(rest) : 0.0));
    return q.isNumber() ? computed(arcTan(q.asDouble())) : q;
}

Value fnSin(Frame& f) { return withNumber(f, sine); }
Value fnCos(Frame& f) { return withNumber(f, cosine); }
Value fnTan(Frame& f) { return withNumber(f, tangent); }
Value fnAtn(Frame& f) { return withNumber(f, [](double x) { return computed(arcTan(x)); }); }
Value fnSec(Frame& f) { return withNumber(f, [](double x) { return opDiv(one(), cosine(x)); }); }
Value fnCsc(Frame& f) { return withNumber(f, [](double x) { return opDiv(one(), sine(x)); }); }

Value fnCot(Frame& f) {
    return withNumber(f, [](double x) {
        Value t = tangent(x);
        return t.isNumber() ? opDiv(one(), t) : t;
    });
}

Value fnAsin(Frame& f) { return withNumber(f, arcSine); }

Value fnAcos(Frame& f) {
    return withNumber(f, [](double x) {
        Value s = arcSine(x);
        return s.isNumber() ? computed(kScriptPi / 2 - s.asDouble()) : s;
    });
}

Value fnPi(Frame&) { return Value::number(kScriptPi, kScriptPiDecimals); }
Value fnRadToDeg(Frame& f) { return withNumber(f, [](double x) { return computed(180 * x / kScriptPi); }); }
Value fnDegToRad(Frame& f) { return withNumber(f, [](double x) { return computed(x * kScriptPi / 180); }); }
Value fnSigno(Frame& f) { return withNumber(f, [](double x) { return Value::number(x < 0 ? -1.0 : 1.0, 1); }); }

}  // namespace

void registerTrigFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"SIN", fnSin}, {"COS", fnCos}, {"TAN", fnTan}, {"ATN", fnAtn}, {"SEC", fnSec}, {"CSC", fnCsc}, {"COT", fnCot},
        {"ASIN", fnAsin}, {"ACOS", fnAcos}, {"PI", fnPi}, {"RADTODEG", fnRadToDeg}, {"DEGTORAD", fnDegToRad},
        {"SIGNO", fnSigno},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::lib

namespace rt {

void registerScriptMathFunctions() {
    lib::registerTrigFunctions();
    lib::registerScriptValueFunctions();
    lib::registerChartFunctions();
}

}  // namespace rt
