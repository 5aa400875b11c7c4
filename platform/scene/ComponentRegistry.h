#pragma once
// The component registry: every component class that scene files may name registers here with
// the authored fields it accepts, each with a doc line (the content format is documented where it
// is parsed, and `dungeon --list-components` prints it). Registration is explicit, per subsystem
// (registerPhysicsComponents(registry) and so on), so nothing depends on static initialisers
// surviving the linker.
//
//   registry.add<BoxCollider>("BoxCollider")
//       .field<&BoxCollider::size>("Edge lengths of the box in metres.")
//       .field<&Collider::isTrigger>("Reports overlaps instead of blocking.")  // a base's field
//       .field("enabled", &Collider::enabledOnCreate, "Starts enabled.");      // a name of its own
//
// A field takes its member's name unless given another, so the name is written once; its doc line
// is written here, once, not again beside the member. An enumeration field reads the names of
// EnumNames<E> (or a number the enumeration has) and lists them in its doc line.
// Field types are read by FieldCodec<T>; specialise it for a new type of authored value.

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/EnumField.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

using Json = nlohmann::json;
class PrefabLibrary;

// What a field reader may ask of the loader: where it is (for messages) and how to find objects
// by path once the whole scene or prefab exists.
class BindContext {
public:
    virtual ~BindContext() = default;
    // "Scenes/GameScene.json: GameManager/Canvas" — prefixes error messages.
    virtual std::string where() const = 0;
    // Runs `resolve` after every object of the file exists; it returns false with `error` set
    // when the reference cannot be resolved.
    virtual void later(std::function<bool(std::string& error)> resolve) = 0;
    // The object at a path: "/Root/Child" from the file's roots, "Child/Grand" from the object
    // being bound, "." for the object itself, ".." for its parent.
    virtual GameObject* resolveObject(std::string_view path) const = 0;
    // The prefabs of the world being loaded into, for fields that name a prefab; null when the
    // reader has none (then such fields are taken unchecked).
    virtual PrefabLibrary* prefabs() const { return nullptr; }
};

template <class T, class = void>
struct FieldCodec {
    static_assert(sizeof(T) == 0, "no FieldCodec for this field type");
};

template <>
struct FieldCodec<bool> {
    static bool read(const Json& j, bool& out, BindContext&, std::string& err) {
        if (!j.is_boolean()) return err = "expected true or false", false;
        out = j.get<bool>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool read(const Json& j, T& out, BindContext&, std::string& err) {
        if (!j.is_number_integer()) return err = "expected a whole number", false;
        // A number the field cannot hold is refused, not wrapped round to another one.
        using Limits = std::numeric_limits<T>;
        const bool fits =
            j.is_number_unsigned()
                ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max())
                : j.get<std::int64_t>() >= static_cast<std::int64_t>(Limits::min()) &&
                      (!std::is_signed_v<T> ||
                       j.get<std::int64_t>() <= static_cast<std::int64_t>(Limits::max()));
        if (!fits)
            return err = "expected a whole number from " + std::to_string(Limits::min()) + " to " +
                         std::to_string(Limits::max()),
                   false;
        out = j.get<T>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static_assert(NamedEnum<T>, "an enumeration field needs EnumNames<E> beside its enum");
    static bool read(const Json& j, T& out, BindContext&, std::string& err) {
        return readEnum(j, out, err);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool read(const Json& j, T& out, BindContext&, std::string& err) {
        if (!j.is_number()) return err = "expected a number", false;
        const double value = j.get<double>();
        if (std::abs(value) > static_cast<double>(std::numeric_limits<T>::max()))
            return err = "the number is too large for the field", false;
        out = static_cast<T>(value);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool read(const Json& j, std::string& out, BindContext&, std::string& err) {
        if (!j.is_string()) return err = "expected a string", false;
        out = j.get<std::string>();
        return true;
    }
};

namespace detail {
inline bool readFloats(const Json& j, float* out, std::size_t n, std::size_t minimum,
                       std::string& err) {
    if (!j.is_array() || j.size() < minimum || j.size() > n) {
        err = "expected an array of " + std::to_string(minimum == n ? n : minimum) +
              (minimum == n ? "" : " to " + std::to_string(n)) + " numbers";
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return err = "expected numbers in the array", false;
        const double value = j[i].get<double>();
        if (std::abs(value) > std::numeric_limits<float>::max()) {
            std::string message = "[";
            message += std::to_string(i);
            message += "]: the number is too large for the field";
            err = std::move(message);
            return false;
        }
        out[i] = static_cast<float>(value);
    }
    return true;
}
} // namespace detail

template <>
struct FieldCodec<Vec2> {
    static bool read(const Json& j, Vec2& out, BindContext&, std::string& err) {
        return detail::readFloats(j, &out.x, 2, 2, err);
    }
};
template <>
struct FieldCodec<Vec3> {
    static bool read(const Json& j, Vec3& out, BindContext&, std::string& err) {
        return detail::readFloats(j, &out.x, 3, 3, err);
    }
};
// Rotations are authored as Euler angles in degrees: [x, y, z].
template <>
struct FieldCodec<Quat> {
    static bool read(const Json& j, Quat& out, BindContext&, std::string& err) {
        Vec3 e;
        if (!detail::readFloats(j, &e.x, 3, 3, err)) return false;
        out = Quat::euler(e);
        return true;
    }
};
// Colours: [r, g, b] or [r, g, b, a] from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static bool read(const Json& j, Color& out, BindContext&, std::string& err) {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
                return err = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"", false;
            for (std::size_t i = 1; i < s.size(); ++i)
                if (!std::isxdigit(static_cast<unsigned char>(s[i])))
                    return err = "bad hexadecimal digits in colour \"" + s + "\"", false;
            auto byte = [&](std::size_t at) {
                return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f;
            };
            try {
                out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
            } catch (...) {
                return err = "bad hexadecimal digits in colour \"" + s + "\"", false;
            }
            return true;
        }
        out.a = 1;
        return detail::readFloats(j, &out.r, 4, 3, err);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool read(const Json& j, std::vector<T>& out, BindContext& ctx, std::string& err) {
        if (!j.is_array()) return err = "expected an array", false;
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::read(j[i], out[i], ctx, err)) {
                err.insert(0, std::string("[").append(std::to_string(i)).append("]: "));
                return false;
            }
        }
        return true;
    }
};

// A reference to an object by path ("/Root/Child", "Child", "."), or null.
template <>
struct FieldCodec<Ref<GameObject>> {
    static bool read(const Json& j, Ref<GameObject>& out, BindContext& ctx, std::string& err) {
        if (j.is_null()) return out.reset(), true;
        if (!j.is_string()) return err = "expected an object path or null", false;
        std::string path = j.get<std::string>();
        Ref<GameObject>* target = &out;
        ctx.later([target, path, &ctx](std::string& e) {
            GameObject* o = ctx.resolveObject(path);
            if (!o) return e = "no object at \"" + path + "\"", false;
            *target = o;
            return true;
        });
        return true;
    }
};

// A reference to a component: the object's path, the component found on it by type.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool read(const Json& j, Ref<T>& out, BindContext& ctx, std::string& err) {
        if (j.is_null()) return out.reset(), true;
        if (!j.is_string()) return err = "expected an object path or null", false;
        std::string path = j.get<std::string>();
        Ref<T>* target = &out;
        ctx.later([target, path, &ctx](std::string& e) {
            GameObject* o = ctx.resolveObject(path);
            if (!o) return e = "no object at \"" + path + "\"", false;
            T* c = o->getComponent<T>();
            if (!c)
                return e = "object \"" + path + "\" has no component of the field's type", false;
            *target = c;
            return true;
        });
        return true;
    }
};

struct FieldInfo {
    std::string name;
    std::string doc;
    std::function<bool(Component&, const Json&, BindContext&, std::string&)> read;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;

    const FieldInfo* field(std::string_view fieldName) const {
        for (const auto& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
    // Where the field stands in `fields`, or -1. Scene files bind fields in this order, whatever
    // order they are written in, so a field may rely on the ones registered before it.
    int fieldIndex(std::string_view fieldName) const {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name == fieldName) return static_cast<int>(i);
        return -1;
    }
};

namespace detail {
// The member's own name, from the compiler's spelling of the template: "&engine::Light::range"
// gives "range".
template <auto Member>
constexpr std::string_view memberName() {
    std::string_view f = __PRETTY_FUNCTION__;
    const std::size_t from = f.find("Member = &");
    if (from == std::string_view::npos) return {};
    f.remove_prefix(from + 10);
    f = f.substr(0, f.find_first_of(";]"));
    const std::size_t colons = f.rfind("::");
    return colons == std::string_view::npos ? f : f.substr(colons + 2);
}
} // namespace detail

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    // A field named after the member, which may be declared in a base class of T:
    //   .field<&Light::range>("Point lights: metres from the light to where it ends.")
    template <auto Member>
    ComponentTypeBuilder& field(std::string doc) {
        constexpr std::string_view name = detail::memberName<Member>();
        static_assert(!name.empty(), "the compiler did not spell the member's name");
        return field(std::string(name), Member, std::move(doc));
    }
    // A field under a name of its own; an enumeration's names are added to its doc line.
    template <class F, class B>
    ComponentTypeBuilder& field(std::string name, F B::*member, std::string doc) {
        static_assert(!std::is_function_v<F>, "fields are data members, not operations");
        static_assert(std::is_base_of_v<B, T>, "the field belongs to another class");
        if constexpr (NamedEnum<F>)
            doc += (doc.empty() ? "One of " : " One of ") + enumChoices<F>() + ".";
        type_.fields.push_back(
            {std::move(name), std::move(doc),
             [member](Component& c, const Json& j, BindContext& ctx, std::string& err) {
                 B& object = static_cast<T&>(c);
                 return FieldCodec<F>::read(j, object.*member, ctx, err);
             }});
        return *this;
    }
    // A field read by hand, for values that need more than a codec: any function or lambda
    // bool(T&, const Json&, BindContext&, std::string& error).
    template <class Read>
    requires std::is_invocable_r_v<bool, Read, T&, const Json&, BindContext&, std::string&>
        ComponentTypeBuilder& field(std::string name, Read read, std::string doc) {
        type_.fields.push_back({std::move(name), std::move(doc),
                                [read = std::move(read)](Component& c, const Json& j,
                                                         BindContext& ctx, std::string& err) {
                                    return read(static_cast<T&>(c), j, ctx, err);
                                }});
        return *this;
    }

private:
    ComponentType& type_;
};

class ComponentRegistry {
public:
    // The registry the scene loader reads; each subsystem adds its components at start-up.
    static ComponentRegistry& global();

    // Registering a name again replaces its fields and class; the type's address stays the same,
    // so prefabs already read keep pointing at a live entry.
    template <class T>
    ComponentTypeBuilder<T> add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        static_assert(std::is_default_constructible_v<T>,
                      "scene files create components without arguments");
        auto& slot = types_[name];
        if (!slot) slot = std::make_unique<ComponentType>();
        *slot = ComponentType{};
        slot->name = std::move(name);
        slot->create = [] { return Component::make<T>(); };
        return ComponentTypeBuilder<T>(*slot);
    }
    const ComponentType* find(std::string_view name) const {
        auto it = types_.find(std::string(name));
        return it == types_.end() ? nullptr : it->second.get();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [n, t] : types_)
            out.push_back(n);
        return out;
    }
    bool contains(std::string_view name) const { return find(name) != nullptr; }

private:
    std::map<std::string, std::unique_ptr<ComponentType>> types_;
};

} // namespace engine
