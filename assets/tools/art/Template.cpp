/*
 * Renders SVG templates that contain "${...}" expressions and "<?...?>" directives.
 * TemplateLibrary::Load parses a file once into a tree of nodes and caches it; Renderer then walks
 * the tree, appends to one output string and has Parser evaluate the expression text anew on each
 * visit. Variables are looked up through a chain of scopes, from the innermost block outwards.
 * Random draws come from seeded generators, so the same template, variables and seed give the same
 * text. Problems in templates and expressions are reported as TemplateError.
 */
#include "assets/tools/art/Template.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string FormatNumber(double n) {
    // Nearly whole values print without decimals; the upper bound keeps the conversion to long
    // long in range.
    if (std::fabs(n - std::round(n)) < 1e-9 && std::fabs(n) < 1e15) {
        return std::to_string(static_cast<long long>(std::llround(n)));
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", n);
    // Trailing zeros go first, then a bare point: 2.5 passes through "2.500" to "2.5", and -0.0004
    // through "-0.000" and "-0" to "0".
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

struct Rgb {
    double r, g, b;
};

Rgb ParseColour(const std::string& c) {
    // Only the long form is accepted, so "#fff" fails here. Channels come out as 0 to 1: "#ff8000"
    // gives 1, about 0.502 and 0.
    if (c.size() != 7 || c[0] != '#') throw TemplateError("not a #rrggbb colour: " + c);
    auto hex = [&](size_t i) { return std::stoi(c.substr(i, 2), nullptr, 16) / 255.0; };
    return {hex(1), hex(3), hex(5)};
}

std::string ColourText(Rgb c) {
    // Clamping keeps each channel at two hex digits, which the buffer of seven characters and a
    // terminator relies on.
    auto to = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", to(c.r), to(c.g), to(c.b));
    return buf;
}

// Recursive-descent evaluator; expressions are short, so no separate AST.
class Parser {
public:
    // Keeps references only, so the source text, scope and generator must outlive the parser.
    Parser(const std::string& src, const Scope& scope, Rng& rng) : s_(src), scope_(scope), rng_(rng) {}

    // Each grammar level calls the next tighter one, from Ternary down to Primary, and computes
    // its value while reading. Leftover text is an error: "2 3" reads 2 and then fails on "3".
    Value ParseAll() {
        Value v = Ternary();
        Skip();
        if (p_ != s_.size()) Fail("unexpected '" + s_.substr(p_) + "'");
        return v;
    }

private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw TemplateError("in expression '" + s_ + "': " + why);
    }
    void Skip() {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
    }
    // Matches a bare prefix, so callers must try a longer token before a shorter one that begins
    // it. Blanks are consumed even when the token does not match.
    bool Eat(const char* tok) {
        Skip();
        size_t n = std::char_traits<char>::length(tok);
        if (s_.compare(p_, n, tok) == 0) {
            p_ += n;
            return true;
        }
        return false;
    }

    Value Ternary() {
        Value c = Or();
        if (Eat("?")) {
            // Both branches are evaluated, since reading and computing are one step. An error or a
            // rnd call in the branch not chosen still takes effect.
            Value a = Ternary();
            if (!Eat(":")) Fail("expected ':'");
            Value b = Ternary();
            return c.Truthy() ? a : b;
        }
        return c;
    }
    Value Or() {
        Value a = And();
        while (Eat("||")) {
            // The right side has to be read even when the left already decides, or the position
            // would stay in front of it. The result is 1 or 0, not one of the operands.
            Value b = And();
            a = Value::Number(a.Truthy() || b.Truthy());
        }
        return a;
    }
    Value And() {
        Value a = Compare();
        while (Eat("&&")) {
            Value b = Compare();
            a = Value::Number(a.Truthy() && b.Truthy());
        }
        return a;
    }
    Value Compare() {
        Value a = Sum();
        for (;;) {
            if (Eat("==")) {
                Value b = Sum();
                a = Value::Number(Equal(a, b));
            } else if (Eat("!=")) {
                Value b = Sum();
                a = Value::Number(!Equal(a, b));
            } else if (Eat("<=")) {
                // "<=" and ">=" are tried before "<" and ">", which would otherwise take the first
                // character and leave the '='. Chains go left to right: 3 > 2 > 1 becomes 1 > 1,
                // which is 0.
                a = Value::Number(a.AsNumber() <= Sum().AsNumber());
            } else if (Eat(">=")) {
                a = Value::Number(a.AsNumber() >= Sum().AsNumber());
            } else if (Eat("<")) {
                a = Value::Number(a.AsNumber() < Sum().AsNumber());
            } else if (Eat(">")) {
                a = Value::Number(a.AsNumber() > Sum().AsNumber());
            } else {
                return a;
            }
        }
    }
    static bool Equal(const Value& a, const Value& b) {
        // One text operand turns the comparison into one of texts, with numbers in their printed
        // form: 2 equals "2" but not "2.0".
        if (a.isText || b.isText) return a.ToString() == b.ToString();
        return a.number == b.number;
    }
    Value Sum() {
        Value a = Product();
        for (;;) {
            if (Eat("+")) {
                Value b = Product();
                // A text on either side makes '+' join: "a" + 1 + 2 gives "a12", while 1 + 2 + "a"
                // gives "3a". The other arithmetic operators turn numeric text into numbers.
                a = (a.isText || b.isText) ? Value::Text(a.ToString() + b.ToString())
                                           : Value::Number(a.number + b.number);
            } else if (Eat("-")) {
                a = Value::Number(a.AsNumber() - Product().AsNumber());
            } else {
                return a;
            }
        }
    }
    Value Product() {
        Value a = Unary();
        for (;;) {
            if (Eat("*")) {
                a = Value::Number(a.AsNumber() * Unary().AsNumber());
            } else if (Eat("/")) {
                a = Value::Number(a.AsNumber() / Unary().AsNumber());
            } else if (Eat("%")) {
                // The remainder takes the sign of the left operand: -1 % 3 is -1, not 2.
                a = Value::Number(std::fmod(a.AsNumber(), Unary().AsNumber()));
            } else {
                return a;
            }
        }
    }
    Value Unary() {
        if (Eat("-")) return Value::Number(-Unary().AsNumber());
        if (Eat("!")) return Value::Number(!Unary().Truthy());
        return Primary();
    }
    Value Primary() {
        Skip();
        if (p_ >= s_.size()) Fail("unexpected end");
        char c = s_[p_];
        if (c == '(') {
            ++p_;
            Value v = Ternary();
            if (!Eat(")")) Fail("expected ')'");
            return v;
        }
        if (c == '"' || c == '\'') {
            // There are no escapes; the text ends at the next quote of the same kind and may
            // contain the other kind.
            size_t end = s_.find(c, p_ + 1);
            if (end == std::string::npos) Fail("unterminated string");
            Value v = Value::Text(s_.substr(p_ + 1, end - p_ - 1));
            p_ = end + 1;
            return v;
        }
        if (c == '#') {
            // A colour needs no quotes and becomes plain text. Its length is not checked here but
            // in ParseColour, when mix uses it.
            size_t start = p_++;
            while (p_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
            return Value::Text(s_.substr(start, p_ - start));
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            size_t used = 0;
            // Reads the longest number at this place and reports its length, so "2.5*t" moves the
            // position by 3.
            double d = std::stod(s_.substr(p_), &used);
            p_ += used;
            return Value::Number(d);
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t start = p_;
            while (p_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_'))
                ++p_;
            std::string name = s_.substr(start, p_ - start);
            // A name followed by a parenthesis is a function call, even with blanks between them,
            // and is not looked up as a variable.
            if (Eat("(")) return Call(name);
            if (const Value* v = scope_.Find(name)) return *v;
            Fail("unknown variable '" + name + "'");
        }
        Fail(std::string("unexpected '") + c + "'");
    }

    Value Call(const std::string& name) {
        // Arguments are evaluated from left to right before the function is chosen. They become
        // numbers only where num asks for them, which lets mix, def, len and pick take text.
        std::vector<Value> args;
        if (!Eat(")")) {
            do {
                args.push_back(Ternary());
            } while (Eat(","));
            if (!Eat(")")) Fail("expected ')' after arguments of " + name);
        }
        auto num = [&](size_t i) {
            if (i >= args.size()) Fail(name + ": missing argument");
            return args[i].AsNumber();
        };
        // Angles are in degrees, so sin(t * 360) completes one turn as t goes from 0 to 1.
        if (name == "sin") return Value::Number(std::sin(num(0) * kPi / 180.0));
        if (name == "cos") return Value::Number(std::cos(num(0) * kPi / 180.0));
        if (name == "abs") return Value::Number(std::fabs(num(0)));
        if (name == "sqrt") return Value::Number(std::sqrt(num(0)));
        if (name == "pow") return Value::Number(std::pow(num(0), num(1)));
        if (name == "floor") return Value::Number(std::floor(num(0)));
        if (name == "round") return Value::Number(std::round(num(0)));
        if (name == "min") return Value::Number(std::min(num(0), num(1)));
        if (name == "max") return Value::Number(std::max(num(0), num(1)));
        // std::clamp requires that the lower bound is not above the upper one.
        if (name == "clamp") return Value::Number(std::clamp(num(0), num(1), num(2)));
        // The third argument is not limited: lerp(10, 20, 1.5) gives 25.
        if (name == "lerp") return Value::Number(num(0) + (num(1) - num(0)) * num(2));
        if (name == "smooth") {
            double t = std::clamp(num(0), 0.0, 1.0);
            // Flat at both ends: 0.25 gives 0.0625 * 2.5 = 0.15625, and 0.5 stays 0.5.
            return Value::Number(t * t * (3 - 2 * t));
        }
        if (name == "keys" || name == "skeys") return Keys(args, name == "skeys");
        if (name == "mix") {
            if (args.size() != 3) Fail("mix(colourA, colourB, t)");
            Rgb a = ParseColour(args[0].ToString()), b = ParseColour(args[1].ToString());
            // A t outside 0 to 1 extrapolates, and ColourText then limits the channels. Halfway
            // from "#000000" to "#ffffff" is "#808080".
            double t = num(2);
            return Value::Text(
                ColourText({a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}));
        }
        if (name == "def") {
            if (args.size() != 2) Fail("def(\"name\", fallback)");
            // Palette names are left out of this lookup, so a colour that happens to share the
            // name does not replace the fallback.
            const Value* v = scope_.FindParameter(args[0].ToString());
            return v ? *v : args[1];
        }
        if (name == "len") {
            if (args.size() != 1) Fail("len(text)");
            return Value::Number(static_cast<double>(args[0].ToString().size()));
        }
        // Each call advances the shared generator, so adding or removing one shifts the later
        // draws from the same stream.
        if (name == "rnd") return Value::Number(num(0) + (num(1) - num(0)) * rng_.Next01());
        if (name == "pick") {
            if (args.size() < 2) Fail("pick(index, a, b, ...)");
            long n = static_cast<long>(args.size()) - 1;
            long i = static_cast<long>(std::floor(num(0)));
            // The index wraps in both directions. With three choices, -1 gives (-1 + 3) % 3 = 2,
            // the last one; adding n is needed because % keeps the minus sign.
            return args[static_cast<size_t>(((i % n) + n) % n) + 1];
        }
        Fail("unknown function '" + name + "'");
    }

    // keys(x, x0, v0, x1, v1, ...): piecewise interpolation through the points, held flat outside them.
    Value Keys(const std::vector<Value>& args, bool smoothed) {
        // One x plus whole pairs always makes an odd number of arguments.
        if (args.size() < 3 || args.size() % 2 == 0) Fail("keys(x, x0, v0, x1, v1, ...)");
        double x = args[0].AsNumber();
        size_t count = (args.size() - 1) / 2;
        auto px = [&](size_t k) { return args[1 + 2 * k].AsNumber(); };
        auto pv = [&](size_t k) { return args[2 + 2 * k].AsNumber(); };
        if (x <= px(0)) return Value::Number(pv(0));
        for (size_t k = 0; k + 1 < count; ++k) {
            // The first segment that reaches x is taken, so points must be given in ascending
            // order. Two points with the same x form a step: keys(x, 0, 1, 5, 1, 5, 3) is 1 at x =
            // 5 and 3 beyond it.
            if (x <= px(k + 1)) {
                double span = px(k + 1) - px(k);
                double t = span > 0 ? (x - px(k)) / span : 1.0;
                if (smoothed) t = t * t * (3 - 2 * t);
                // For keys(2.5, 0, 10, 10, 20) t is 0.25 and the result 12.5; skeys bends t to
                // 0.15625 and gives 11.5625.
                return Value::Number(pv(k) + (pv(k + 1) - pv(k)) * t);
            }
        }
        return Value::Number(pv(count - 1));
    }

    const std::string& s_;
    const Scope& scope_;
    Rng& rng_;
    // Position of the next unread character; it stays at or below the length of the source, as
    // compare and substr require.
    size_t p_ = 0;
};

}  // namespace

std::string Value::ToString() const {
    return isText ? text : FormatNumber(number);
}

double Value::AsNumber() const {
    if (!isText) return number;
    try {
        size_t used = 0;
        double d = std::stod(text, &used);
        // The whole text must be used up: "12" is a number, but "12px" stops after two characters
        // and is refused. Exceptions from stod end in the same error below.
        if (used == text.size()) return d;
    } catch (const std::exception&) {
    }
    throw TemplateError("'" + text + "' is not a number");
}

bool Value::Truthy() const {
    // Any text that is not empty counts as true, even "0"; the number 0 is false.
    return isText ? !text.empty() : number != 0.0;
}

const Value* Scope::Find(const std::string& name) const {
    // The innermost scope wins, so a block's variable hides an outer one of the same name. The
    // pointer refers to the stored value, not to a copy.
    auto it = vars_.find(name);
    if (it != vars_.end()) return &it->second;
    return parent_ ? parent_->Find(name) : nullptr;
}

const Value* Scope::FindParameter(const std::string& name) const {
    // The search ends at the palette scope, which hides its names and whatever lies further out.
    if (isPalette_) return nullptr;
    auto it = vars_.find(name);
    if (it != vars_.end()) return &it->second;
    return parent_ ? parent_->FindParameter(name) : nullptr;
}

double Rng::Next01() {
    // The state moves by a fixed step and only the copy is mixed. Unsigned overflow wraps by
    // definition, so the sequence is the same on each platform.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The upper 53 bits fit a double exactly, and dividing by 2^53 gives a value from 0 up to but
    // not including 1.
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
}

Value Evaluate(const std::string& expression, const Scope& scope, Rng& rng) {
    return Parser(expression, scope, rng).ParseAll();
}

// One piece of a parsed template. The kind decides which fields count; a loaded file is itself a
// node of which only the body is used.
struct TemplateLibrary::Node {
    enum class Kind { Text, Expr, Set, If, Repeat, Include } kind = Kind::Text;
    std::string text;  // literal text, expression, or include name
    std::string name;  // Set / Repeat variable
    // Filled for Repeat only: variable, count and seed, the last two as unevaluated expressions.
    std::vector<std::string> args;
    std::vector<Node> body, elseBody;
};

namespace {

using Node = TemplateLibrary::Node;

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Splits on commas that are outside parentheses and quotes.
std::vector<std::string> SplitArgs(const std::string& s) {
    // "k, min(a, b), 3" gives "k", "min(a, b)" and "3". Empty input gives one empty string, not an
    // empty list.
    std::vector<std::string> out;
    int depth = 0;
    char quote = 0;
    std::string cur;
    for (char c : s) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            out.push_back(Trim(cur));
            cur.clear();
            continue;
        }
        cur += c;
    }
    out.push_back(Trim(cur));
    return out;
}

class TemplateParser {
public:
    TemplateParser(const std::string& src, const std::string& file) : s_(src), file_(file) {}

    // Reads nodes up to an end or else tag or the end of the source, and tells through endedBy
    // which it was, with null for the end of the source. Directive calls it again for nested
    // blocks; both advance the same position, so the outer block resumes behind the inner one.
    std::vector<Node> ParseBlock(const char** endedBy) {
        std::vector<Node> nodes;
        std::string text;
        // Collected text must become a node before another kind is added, or the output would
        // change order.
        auto flush = [&] {
            if (!text.empty()) nodes.push_back(Node{Node::Kind::Text, text, {}, {}, {}, {}});
            text.clear();
        };
        while (p_ < s_.size()) {
            if (s_.compare(p_, 2, "${") == 0) {
                flush();
                // The search starts at the '{' itself, so that the brace opening the expression is
                // counted.
                size_t end = MatchBrace(p_ + 1);
                nodes.push_back(Node{Node::Kind::Expr, s_.substr(p_ + 2, end - p_ - 2), {}, {}, {}, {}});
                p_ = end + 1;
            } else if (s_.compare(p_, 2, "<?") == 0 && s_.compare(p_, 5, "<?xml") != 0) {
                // An XML declaration does not get here; it is copied as ordinary text.
                flush();
                size_t end = s_.find("?>", p_);
                if (end == std::string::npos) Fail("unterminated <?");
                std::string d = Trim(s_.substr(p_ + 2, end - p_ - 2));
                // The position must be past the tag before Directive runs, because a block's body
                // is read from there.
                p_ = end + 2;
                // These tags close the block being read, so they go back to the caller instead of
                // becoming nodes.
                if (d == "end" || d == "else") {
                    *endedBy = d == "end" ? "end" : "else";
                    return nodes;
                }
                nodes.push_back(Directive(d));
            } else {
                text += s_[p_++];
            }
        }
        flush();
        *endedBy = nullptr;
        return nodes;
    }

private:
    [[noreturn]] void Fail(const std::string& why) const { throw TemplateError(file_ + ": " + why); }

    size_t MatchBrace(size_t open) const {
        // Nested braces must balance, and those inside quotes count as well.
        int depth = 0;
        for (size_t i = open; i < s_.size(); ++i) {
            if (s_[i] == '{') ++depth;
            if (s_[i] == '}' && --depth == 0) return i;
        }
        Fail("unterminated ${");
    }

    Node Directive(const std::string& d) {
        Node n;
        auto word = d.substr(0, d.find_first_of(" \t"));
        std::string rest = Trim(d.substr(word.size()));
        if (word == "set") {
            // Only the first '=' divides, so "same = a == b" sets same to the result of "a == b".
            size_t eq = rest.find('=');
            if (eq == std::string::npos) Fail("set needs name = value");
            n.kind = Node::Kind::Set;
            n.name = Trim(rest.substr(0, eq));
            n.text = Trim(rest.substr(eq + 1));
            return n;
        }
        if (word == "include") {
            n.kind = Node::Kind::Include;
            // The name stays unevaluated, since it may contain "${...}" parts that depend on
            // variables at render time.
            n.text = rest;
            return n;
        }
        if (word == "if" || word == "repeat") {
            const char* ended = nullptr;
            n.body = ParseBlock(&ended);
            if (ended && std::string(ended) == "else") n.elseBody = ParseBlock(&ended);
            // Null means the source ran out before the block was closed.
            if (!ended) Fail("missing <?end?> for " + word);
            if (word == "if") {
                n.kind = Node::Kind::If;
                n.text = rest;
            } else {
                n.kind = Node::Kind::Repeat;
                n.args = SplitArgs(rest);
                if (n.args.size() != 3) Fail("repeat needs var, count, seed");
                n.name = n.args[0];
            }
            return n;
        }
        Fail("unknown directive '" + word + "'");
    }

    // Both strings belong to the caller and must live as long as the parser; the nodes receive
    // copies.
    const std::string& s_;
    const std::string& file_;
    size_t p_ = 0;
};

}  // namespace

struct Renderer {
    TemplateLibrary& lib;
    // Nested blocks and includes append here too, so the text comes out in document order.
    std::string out;
    int includeDepth = 0;

    void Run(const std::vector<Node>& nodes, Scope& scope, Rng& rng) {
        for (const Node& n : nodes) {
            switch (n.kind) {
                case Node::Kind::Text:
                    out += n.text;
                    break;
                case Node::Kind::Expr:
                    out += Evaluate(n.text, scope, rng).ToString();
                    break;
                case Node::Kind::Set:
                    // The value is computed before it is stored, so "x = x + 1" reads the x
                    // visible until then.
                    scope.Set(n.name, Evaluate(n.text, scope, rng));
                    break;
                case Node::Kind::If: {
                    Scope inner(&scope);
                    // The condition sees the surrounding scope, while the chosen branch runs in a
                    // new one that goes away with it. Both draw from the surrounding generator.
                    Run(Evaluate(n.text, scope, rng).Truthy() ? n.body : n.elseBody, inner, rng);
                    break;
                }
                case Node::Kind::Repeat: {
                    // Count and seed are evaluated once, before the first pass. A count of 2.6
                    // rounds to 3, and one of 0 or below runs nothing.
                    long count = std::lround(Evaluate(n.args[1], scope, rng).AsNumber());
                    double seed = Evaluate(n.args[2], scope, rng).AsNumber();
                    for (long k = 0; k < count; ++k) {
                        Scope inner(&scope);
                        inner.Set(n.name, Value::Number(static_cast<double>(k)));
                        // Each pass has its own generator, built from seed and pass number, so its
                        // draws do not depend on the count or on earlier passes, and the outer
                        // stream does not move. The factor lets fractional seeds differ: 1 gives
                        // 7919 and 1.5 gives 11879.
                        Rng passRng(static_cast<uint64_t>(std::llround(seed * 7919.0)) * 1000003ull +
                                    static_cast<uint64_t>(k));
                        Run(n.body, inner, passRng);
                    }
                    break;
                }
                case Node::Kind::Include: {
                    // Counts open includes, not their total number, and stops a template that
                    // keeps including itself.
                    if (++includeDepth > 32) throw TemplateError("includes nested too deeply at " + n.text);
                    std::string name;
                    // The name is rendered as a small template of its own, so "part${i}" can
                    // select a file by number. A separate renderer keeps the name out of the
                    // picture's text.
                    TemplateParser nameParser(n.text, n.text);
                    const char* ended = nullptr;
                    Renderer nameRenderer{lib, {}, 0};
                    Scope nameScope(&scope);
                    nameRenderer.Run(nameParser.ParseBlock(&ended), nameScope, rng);
                    Scope inner(&scope);
                    // Loading further templates during this run does not move the body, because
                    // the cache holds each tree behind a shared pointer.
                    Run(lib.Load(nameRenderer.out).body, inner, rng);
                    --includeDepth;
                    break;
                }
            }
        }
    }
};

const TemplateLibrary::Node& TemplateLibrary::Load(const std::string& rawName) {
    std::string name = rawName;
    // "tree" and "tree.svg" lead to the same cache entry. The length test comes first, since the
    // subtraction would wrap for shorter names.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".svg") != 0) name += ".svg";
    auto it = cache_.find(name);
    if (it != cache_.end()) return *it->second;
    std::ifstream in(root_ + "/" + name, std::ios::binary);
    if (!in) throw TemplateError("cannot read template " + name);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string src = ss.str();
    auto node = std::make_shared<Node>();
    TemplateParser parser(src, name);
    const char* ended = nullptr;
    node->body = parser.ParseBlock(&ended);
    // At file level no block is open, so an end or else tag here has no partner. The tree enters
    // the cache only after this check.
    if (ended) throw TemplateError(name + ": <?" + ended + "?> without a block");
    return *cache_.emplace(name, node).first->second;
}

std::string TemplateLibrary::Render(const std::string& name, const Scope& scope, uint64_t seed) {
    Renderer r{*this, {}, 0};
    // Top-level set directives write to this inner scope, so the caller's variables stay as they
    // were.
    Scope inner(&scope);
    Rng rng(seed);
    r.Run(Load(name).body, inner, rng);
    return r.out;
}

}  // namespace artgen
