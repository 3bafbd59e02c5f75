/*
 * Carries a component's fields to tools as named values of a few kinds. A component's describe
 * hook calls field() for a member; the template picks the FieldValue alternative from the member's
 * type at compile time and passes it to value(), which a derived Describer implements. Integers
 * and enums widen to long long and floating-point numbers to double, so a tool need not know the
 * member's exact type.
 */
#pragma once
// A field described under its member's own name, spelled once: d.field(ENGINE_NAMED(count)).
#define ENGINE_NAMED(member) #member, member
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/base/handle.h"

namespace engine {

class Object;

// What a component shows of itself to tools: the automation runner, `dump` and debugging.
using FieldValue =
    std::variant<std::monostate, long long, double, bool, std::string, ObjectRef, std::vector<ObjectRef>>;

class Describer {
public:
    virtual ~Describer() = default;
    virtual void value(std::string_view name, FieldValue v) = 0;

    template <class T>
    Describer& field(std::string_view name, const T& v) {
        // Tested before the integral case, because bool counts as integral and would otherwise
        // show as 0 or 1.
        if constexpr (std::is_same_v<T, bool>) {
            value(name, FieldValue{v});
        } else if constexpr (std::is_enum_v<T>) {
            value(name, FieldValue{static_cast<long long>(v)});
        } else if constexpr (std::is_integral_v<T>) {
            value(name, FieldValue{static_cast<long long>(v)});
        } else if constexpr (std::is_floating_point_v<T>) {
            value(name, FieldValue{static_cast<double>(v)});
        } else if constexpr (std::is_convertible_v<T, std::string_view>) {
            value(name, FieldValue{std::string(std::string_view(v))});
        } else if constexpr (std::is_same_v<T, ObjectRef>) {
            value(name, FieldValue{v});
        } else if constexpr (std::is_same_v<T, std::vector<ObjectRef>>) {
            value(name, FieldValue{v});
        } else {
            // Ref<C> and vectors of them: described by the objects they sit on.
            describeRef(name, v);
        }
        // Returned so that calls can be chained.
        return *this;
    }

private:
    template <class R>
    void describeRef(std::string_view name, const R& ref) {
        // A Ref has get() and a vector does not, which tells a single handle from a list.
        if constexpr (requires { ref.get(); }) {
            auto* c = ref.get();
            value(name, FieldValue{ObjectRef(c ? &c->object() : nullptr)});
        } else {
            std::vector<ObjectRef> objects;
            for (const auto& r : ref) {
                auto* c = r.get();
                // Empty handles keep their place, so an index here matches the index in the
                // component's own vector.
                objects.emplace_back(c ? &c->object() : nullptr);
            }
            value(name, FieldValue{std::move(objects)});
        }
    }
};

std::string formatFieldValue(const FieldValue& v);

}  // namespace engine
