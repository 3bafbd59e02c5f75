/*
 * Turns a described field's value into text, with one visitor overload for each alternative of
 * FieldValue.
 */
#include "engine/core/describe.h"

#include <cstdio>

#include "engine/core/object.h"

namespace engine {

std::string formatFieldValue(const FieldValue& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(long long i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            char buf[64];
            // Nine significant digits tell any two floats apart; 0.1f, widened to double, prints
            // as 0.100000001.
            std::snprintf(buf, sizeof buf, "%.9g", d);
            return buf;
        }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const ObjectRef& r) const {
            Object* o = r.get();
            // A destroyed object reads as null, just like a handle that was never set.
            return o ? "<" + o->name() + (o->activeInHierarchy() ? "" : " inactive") + ">" : "null";
        }
        std::string operator()(const std::vector<ObjectRef>& list) const {
            std::string out = "[";
            // Elements use the single-handle form, giving for example [<Tank>, null]; an empty
            // list gives [].
            for (std::size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + (*this)(list[i]);
            return out + "]";
        }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace engine
