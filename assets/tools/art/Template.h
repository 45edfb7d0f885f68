#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A small text template language for SVG art. A template is plain text with:
//   ${expr}                  the value of an expression (numbers, "strings", #rrggbb colours, variables)
//   <?set name = expr?>      binds a variable for the rest of the enclosing block
//   <?if expr?> … <?else?> … <?end?>
//   <?repeat var, count, seed?> … <?end?>   the body count times; rnd() draws from a stream seeded per pass
//   <?include part/name?>    another template (the name may hold ${…}); it sees the caller's variables
namespace artgen {

struct Value {
    bool isText = false;
    double number = 0.0;
    std::string text;

    static Value Number(double n) { return Value{false, n, {}}; }
    static Value Text(std::string s) { return Value{true, 0.0, std::move(s)}; }
    std::string ToString() const;
    double AsNumber() const;
    bool Truthy() const;
};

struct TemplateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Variables visible while a template is evaluated; a child scope sees its parent's bindings.
class Scope {
public:
    explicit Scope(const Scope* parent = nullptr, bool isPalette = false)
        : parent_(parent), isPalette_(isPalette) {}
    void Set(const std::string& name, Value v) { vars_[name] = std::move(v); }
    const Value* Find(const std::string& name) const;
    // Like Find, but never answers a palette colour: def("rock", 0) must not pick up the colour "rock".
    const Value* FindParameter(const std::string& name) const;

private:
    const Scope* parent_;
    bool isPalette_;
    std::map<std::string, Value> vars_;
};

// Deterministic stream behind rnd(); never seeded from the clock.
class Rng {
public:
    explicit Rng(uint64_t seed = 1) : state_(seed) {}
    double Next01();

private:
    uint64_t state_;
};

Value Evaluate(const std::string& expression, const Scope& scope, Rng& rng);

class TemplateLibrary {
public:
    explicit TemplateLibrary(std::string root) : root_(std::move(root)) {}
    // Renders the template at root/name (".svg" appended when missing).
    std::string Render(const std::string& name, const Scope& scope, uint64_t seed);

    struct Node;

private:
    const Node& Load(const std::string& name);
    std::string root_;
    std::map<std::string, std::shared_ptr<Node>> cache_;
    friend struct Renderer;
};

}  // namespace artgen
