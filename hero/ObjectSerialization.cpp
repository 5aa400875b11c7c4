/*
 * Turns a hero into stored bytes or Base64 text and back, and saves or loads it under a tag. Each
 * direction tries heroRecord first and falls back to an object graph: GraphBuilder makes the graph
 * that nrbf::Writer writes, and HeroReader checks and unpacks the one nrbf::Reader decodes. Both
 * work from the same field tables, so a change to a table alters what is written and what is
 * accepted together. Every successful load ends in completed(), which fills in a characterList
 * that was stored as null.
 */
#include "hero/ObjectSerialization.h"

#include "hero/HeroFields.h"
#include "hero/HeroRecordCodec.h"
#include "platform/core/Log.h"
#include "platform/serial/Base64.h"
#include "platform/serial/Nrbf.h"
#include "platform/storage/StoredSettings.h"
#include "platform/system/Notices.h"

#include <map>

namespace nrbf = engine::nrbf;
using nrbf::ClassInfoRef;
using nrbf::ClassObject;
using nrbf::MemberType;
using nrbf::ObjectRef;
using nrbf::PrimitiveType;
using nrbf::Value;

namespace {

// ---------------------------------------------------------------------------------------------
// The classes of the stored record, as the older game declared them.

const MemberType kInt32 = MemberType::primitive(PrimitiveType::Int32);
const MemberType kBoolean = MemberType::primitive(PrimitiveType::Boolean);
const MemberType kSingle = MemberType::primitive(PrimitiveType::Single);

// These names go into the record and are compared again on reading, so changing one makes the
// general reader refuse records already stored. The plus sign joins an outer class to the type
// nested in it.
constexpr const char* kPlayerClass = "PlayerClass";
constexpr const char* kCharacteristicClass = "Characteristic";
constexpr const char* kSettingsClass = "Settings";
constexpr const char* kStateClass = "CharactersClass+StatePlayerForDialogue";
constexpr const char* kCarmaClass = "CharactersClass+Carma";

// Built on the first call and reused. A row with its i32 member pointer set is an Int32 and one
// without is a Boolean; the writer and the reader below make the same choice, so the declared type
// and the value agree.
const ClassInfoRef& characteristicInfo() {
    static const ClassInfoRef info = [] {
        std::vector<nrbf::Member> members;
        for (const CharacteristicField& f : kCharacteristicFields)
            members.push_back({f.name, f.i32 ? kInt32 : kBoolean});
        return nrbf::ClassInfo::make(kCharacteristicClass, nrbf::kLibrary, std::move(members));
    }();
    return info;
}

// Here the flag pointer decides: set means Boolean, null means Single.
const ClassInfoRef& settingsInfo() {
    static const ClassInfoRef info = [] {
        std::vector<nrbf::Member> members;
        for (const SettingsField& f : kSettingsFields)
            members.push_back({f.name, f.flag ? kBoolean : kSingle});
        return nrbf::ClassInfo::make(kSettingsClass, nrbf::kLibrary, std::move(members));
    }();
    return info;
}

// An enumeration is stored as a value type with one member holding its number.
const ClassInfoRef& stateInfo() {
    static const ClassInfoRef info =
        nrbf::ClassInfo::make(kStateClass, nrbf::kLibrary, {{"value__", kInt32}});
    return info;
}

const ClassInfoRef& carmaInfo() {
    static const ClassInfoRef info =
        nrbf::ClassInfo::make(kCarmaClass, nrbf::kLibrary, {{"value__", kInt32}});
    return info;
}

// The list is a class of the runtime itself, so it is declared by name alone, without the library
// the game's own classes carry. readList relies on the same difference when it asks for
// isSystem().
const MemberType& listType() {
    static const MemberType type = MemberType::systemClass(std::string(nrbf::kInt32ListClass));
    return type;
}

using Kind = HeroField::Kind;

// Gives the type a hero field is declared with in the record. matches() compares it with the
// stored declaration, so it must agree with what GraphBuilder::member puts in the field. The two
// enumerations are declared as classes, not as Int32, because their number sits one level down in
// value__.
MemberType memberTypeOf(Kind kind) {
    switch (kind) {
    case Kind::Int32:
        return kInt32;
    case Kind::Boolean:
        return kBoolean;
    case Kind::String:
        return MemberType::string();
    case Kind::Settings:
        return MemberType::userClass(kSettingsClass);
    case Kind::List:
        return listType();
    case Kind::CharacteristicArray:
        return MemberType::userClass(std::string(kCharacteristicClass) + "[]");
    case Kind::Characteristic:
        return MemberType::userClass(kCharacteristicClass);
    case Kind::State:
        return MemberType::userClass(kStateClass);
    case Kind::Carma:
        return MemberType::userClass(kCarmaClass);
    }
    return MemberType::object();
}

// The members follow the order of heroFields(), which is therefore the order they take in the
// class description. A field added there needs a case in memberTypeOf, in GraphBuilder::member and
// in HeroReader::readField.
const ClassInfoRef& playerInfo() {
    static const ClassInfoRef info = [] {
        std::vector<nrbf::Member> members;
        for (const HeroField& f : heroFields())
            members.push_back({f.name, memberTypeOf(f.kind)});
        return nrbf::ClassInfo::make(kPlayerClass, nrbf::kLibrary, std::move(members));
    }();
    return info;
}

// Handed to nrbf::Reader as the classes a record may name. A new class in the record needs an
// entry here as well as its class description. The list class has an empty library because it
// belongs to the runtime.
const nrbf::AllowList& allowed() {
    static const nrbf::AllowList list = {
        {kPlayerClass, std::string(nrbf::kLibrary)},
        {kCharacteristicClass, std::string(nrbf::kLibrary)},
        {kSettingsClass, std::string(nrbf::kLibrary)},
        {kStateClass, std::string(nrbf::kLibrary)},
        {kCarmaClass, std::string(nrbf::kLibrary)},
        {std::string(nrbf::kInt32ListClass), ""},
    };
    return list;
}

// ---------------------------------------------------------------------------------------------
// Writing

class GraphBuilder {
public:
    // Builds the whole graph for one hero. The builder remembers the characteristics and the empty
    // array it has already made, so a fresh builder is needed for each record; ToBytesThroughGraph
    // makes one per call.
    Value build(const PlayerClass& p) {
        ObjectRef root = ClassObject::make(playerInfo());
        for (const HeroField& f : heroFields())
            root->set(f.name, member(p, f));
        return Value::object(root);
    }

private:
    Value member(const PlayerClass& p, const HeroField& f) {
        switch (f.kind) {
        case Kind::Int32:
            return Value::int32(p.*f.i32);
        case Kind::Boolean:
            return Value::boolean(p.*f.flag);
        case Kind::String:
            return Value::string(p.name);
        case Kind::Settings:
            return settings(p.settings);
        case Kind::List:
            return list(p.*f.list);
        case Kind::CharacteristicArray: {
            // An empty list is stored as null, not as an array of length zero. On reading, the
            // null sets missingList_ and the list is rebuilt, whereas an array of the wrong length
            // would be refused.
            if (p.characterList.empty()) return Value::null();
            std::vector<Value> elements;
            // The elements go through characteristic() like the named fields, so an entry that is
            // also a named field refers to the same stored object.
            for (const CharacteristicRef& c : p.characterList)
                elements.push_back(characteristic(c));
            return Value::array(
                nrbf::ArrayObject::ofClass(kCharacteristicClass, nrbf::kLibrary, elements));
        }
        case Kind::Characteristic:
            return characteristic(p.*f.characteristic);
        case Kind::State:
            return enumeration(stateInfo(), static_cast<std::int32_t>(p.statePlayerForDialogue));
        case Kind::Carma:
            return enumeration(carmaInfo(), static_cast<std::int32_t>(p.carma));
        }
        return Value::null();
    }

    // Settings are a value type, so they are stored in place as a structure and not by reference.
    // The enumerations below are stored the same way.
    static Value settings(const Settings& s) {
        ObjectRef o = ClassObject::make(settingsInfo());
        for (const SettingsField& f : kSettingsFields)
            o->set(f.name, f.flag ? Value::boolean(s.*f.flag) : Value::single(s.*f.single));
        return Value::structure(o);
    }

    static Value enumeration(const ClassInfoRef& info, std::int32_t number) {
        ObjectRef o = ClassObject::make(info);
        o->set("value__", Value::int32(number));
        return Value::structure(o);
    }

    // One object per characteristic, however many fields name it.
    Value characteristic(const CharacteristicRef& c) {
        if (!c) return Value::null();
        // Looked up by address, not by content. If the list's first entry is also a named field,
        // the first visit makes the object and the second finds it, so both refer to one object.
        // Two characteristics with equal numbers at different addresses stay two objects, and the
        // reader brings them back as two.
        auto [it, isNew] = characteristics_.try_emplace(c.get());
        if (isNew) {
            it->second = ClassObject::make(characteristicInfo());
            ClassObject& o = *it->second;
            for (const CharacteristicField& f : kCharacteristicFields)
                o.set(f.name, f.i32 ? Value::int32((*c).*f.i32) : Value::boolean((*c).*f.flag));
        }
        return Value::object(it->second);
    }

    // Every list with no backing array shares the runtime's one static empty array.
    Value list(const IntList& l) {
        if (l.isNull()) return Value::null();
        nrbf::ArrayRef items;
        if (l.capacity() == 0) {
            if (!emptyItems_) emptyItems_ = nrbf::ArrayObject::primitives(PrimitiveType::Int32, {});
            items = emptyItems_;
        } else {
            // The whole backing array is stored, slots past the end included. A list with 1 item
            // in 4 slots writes 4 elements and a _size of 1, so its capacity comes back on
            // loading.
            std::vector<Value> slots;
            slots.reserve(l.capacity());
            for (std::int32_t v : l.slots())
                slots.push_back(Value::int32(v));
            items = nrbf::ArrayObject::primitives(PrimitiveType::Int32, std::move(slots));
        }
        ObjectRef o = ClassObject::make(nrbf::Int32Lists::classInfo());
        o->set("_items", Value::array(items));
        o->set("_size", Value::int32(static_cast<std::int32_t>(l.size())));
        o->set("_version", Value::int32(l.version()));
        return Value::object(o);
    }

    // The keys are addresses inside the hero being written, so the hero must stay alive and
    // unchanged while the builder is at work.
    std::map<const Characteristic*, ObjectRef> characteristics_;
    nrbf::ArrayRef emptyItems_;
};

// ---------------------------------------------------------------------------------------------
// Reading

const char* typeName(const MemberType& t) {
    switch (t.binaryType) {
    case nrbf::BinaryType::Primitive:
        return nrbf::primitiveTypeName(t.primitiveType);
    case nrbf::BinaryType::String:
        return "String";
    case nrbf::BinaryType::Object:
        return "Object";
    case nrbf::BinaryType::SystemClass:
    case nrbf::BinaryType::Class:
        // Points into the argument's own name, so the result holds only as long as the argument
        // does. The fault messages copy it at once.
        return t.className.c_str();
    case nrbf::BinaryType::ObjectArray:
        return "Object[]";
    case nrbf::BinaryType::StringArray:
        return "String[]";
    case nrbf::BinaryType::PrimitiveArray:
        return "primitive array";
    }
    return "unknown";
}

// Names what a value really holds, for the second half of a fault message. For an object it points
// into the object's class name, so it too must be used while the graph is alive.
const char* valueName(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Null:
        return "null";
    case Value::Kind::Primitive:
        return nrbf::primitiveTypeName(nrbf::primitiveTypeOf(*v.asPrimitive()));
    case Value::Kind::String:
        return "a string";
    case Value::Kind::Object:
    case Value::Kind::Struct:
        return v.asObject()->className().c_str();
    case Value::Kind::Array:
        return "an array";
    }
    return "something else";
}

// Turns the decoded graph into a hero, keeping the first fault it meets.
class HeroReader {
public:
    // Returns null at the first fault, with the reason in error; the half-filled hero is dropped,
    // so a caller sees a complete hero or none. A reader serves one record, since error,
    // missingList_ and the known characteristics are not reset.
    std::shared_ptr<PlayerClass> read(const Value& root) {
        const ClassObject* o = root.kind() == Value::Kind::Object ? root.asObject() : nullptr;
        if (!o || o->className() != kPlayerClass)
            return fail(std::string("the stored record is ") + valueName(root) +
                        ", not a hero record (PlayerClass)"),
                   nullptr;
        // The class is checked as a whole before any value is read, so a missing, extra or wrongly
        // declared member is reported before the hero is made.
        if (!matches(*o, playerInfo(), kPlayerClass)) return nullptr;

        auto p = std::make_shared<PlayerClass>("");
        for (const HeroField& f : heroFields()) {
            const Value* v = member(*o, f.name, kPlayerClass);
            if (!v || !readField(*p, f, *v)) return nullptr;
        }
        return p;
    }

    std::string error;
    // The record had a null characterList (rebuilt by the caller).
    bool missingList_ = false;

private:
    bool fail(std::string message) {
        // The first message wins. A fault found deep in a field is the most exact one, and a later
        // call on the way out cannot replace it.
        if (error.empty()) error = std::move(message);
        return false;
    }

    // The class has exactly the members it should, each declared with the right type.
    bool matches(const ClassObject& o, const ClassInfoRef& expected, const std::string& where) {
        // Members are looked up by name, so their order in the record does not matter here.
        const nrbf::ClassInfo& found = *o.info;
        if (found.name != expected->name || found.library != expected->library)
            return fail(where + ": class " + found.name + " where " + expected->name + " belongs");
        for (const nrbf::Member& m : expected->members) {
            int at = found.indexOf(m.name);
            if (at < 0) return fail(where + ": member " + m.name + " is missing");
            const nrbf::Member& stored = found.members[static_cast<std::size_t>(at)];
            // A class description may come without member types. Then only the names are checked
            // here, and the type of each value is checked when it is read.
            if (found.memberTypes && stored.type != m.type)
                return fail(where + "." + m.name + ": declared as " + typeName(stored.type) +
                            ", expected " + typeName(m.type));
        }
        for (const nrbf::Member& m : found.members)
            if (expected->indexOf(m.name) < 0) return fail(where + ": unknown member " + m.name);
        // By now every expected name has been found and no unknown one is left, so a different
        // count can only come from a repeat. With A and B expected, a stored A, B, A passes both
        // loops and is caught here by 3 against 2.
        if (found.members.size() != expected->members.size())
            return fail(where + ": a member is stored twice");
        return true;
    }

    // A member's value, or null (with the fault noted) when the object has no such member.
    const Value* member(const ClassObject& o, const char* name, const std::string& where) {
        const Value* v = o.get(name);
        if (!v) fail(where + ": member " + name + " is missing");
        return v;
    }
    // The comma in the return assigns the value and then yields true. On a fault the output keeps
    // its old value and the message is noted, so a caller only has to pass the false on. The two
    // methods below work alike.
    bool int32(const ClassObject& o, const char* name, const std::string& where,
               std::int32_t& out) {
        const Value* v = member(o, name, where);
        if (!v) return false;
        if (auto i = v->asInt32()) return out = *i, true;
        return fail(where + "." + name + ": holds " + valueName(*v) + ", expected Int32");
    }
    bool boolean(const ClassObject& o, const char* name, const std::string& where, bool& out) {
        const Value* v = member(o, name, where);
        if (!v) return false;
        if (auto b = v->asBool()) return out = *b, true;
        return fail(where + "." + name + ": holds " + valueName(*v) + ", expected Boolean");
    }
    bool single(const ClassObject& o, const char* name, const std::string& where, float& out) {
        const Value* v = member(o, name, where);
        if (!v) return false;
        if (auto f = v->asSingle()) return out = *f, true;
        return fail(where + "." + name + ": holds " + valueName(*v) + ", expected Single");
    }

    // An object of the given class, stored in place or by reference.
    const ClassObject* object(const Value& v, const ClassInfoRef& info, const std::string& where) {
        // Accepts both forms, since settings and enumerations are value types that may stand in
        // place or behind a reference. A null or any other kind is a fault.
        const ClassObject* o = (v.kind() == Value::Kind::Object || v.kind() == Value::Kind::Struct)
                                   ? v.asObject()
                                   : nullptr;
        if (!o)
            return fail(where + ": holds " + valueName(v) + ", expected " + info->name), nullptr;
        return matches(*o, info, where) ? o : nullptr;
    }

    // Checks the value itself even though matches() has checked the declaration, because a record
    // may leave the declared types out. The field's full name, such as PlayerClass.carma, starts
    // each message.
    bool readField(PlayerClass& p, const HeroField& f, const Value& v) {
        const std::string where = std::string(kPlayerClass) + "." + f.name;
        switch (f.kind) {
        case Kind::Int32:
            if (auto i = v.asInt32()) return p.*f.i32 = *i, true;
            return fail(where + ": holds " + valueName(v) + ", expected Int32");
        case Kind::Boolean:
            if (auto b = v.asBool()) return p.*f.flag = *b, true;
            return fail(where + ": holds " + valueName(v) + ", expected Boolean");
        case Kind::String:
            // A hero with no name is still the hero.
            if (v.isNull()) return p.name.clear(), true;
            if (const std::string* s = v.asString()) return p.name = *s, true;
            return fail(where + ": holds " + valueName(v) + ", expected a string");
        case Kind::Settings: {
            const ClassObject* o = object(v, settingsInfo(), where);
            if (!o) return false;
            for (const SettingsField& sf : kSettingsFields) {
                // The flag pointer chooses the type as in settingsInfo(), and the value goes
                // straight into the hero's own settings.
                const bool read = sf.flag ? boolean(*o, sf.name, where, p.settings.*sf.flag)
                                          : single(*o, sf.name, where, p.settings.*sf.single);
                if (!read) return false;
            }
            return true;
        }
        case Kind::List:
            return readList(v, where, p.*f.list);
        case Kind::CharacteristicArray:
            return readCharacterList(v, where, p);
        case Kind::Characteristic: {
            CharacteristicRef c = characteristic(v, where);
            // Null here means that a fault has been noted already, so no second message is needed.
            if (!c) return false;
            p.*f.characteristic = std::move(c);
            return true;
        }
        case Kind::State:
        case Kind::Carma: {
            const ClassObject* o =
                object(v, f.kind == Kind::State ? stateInfo() : carmaInfo(), where);
            std::int32_t number = 0;
            // The test of o comes first, since int32() must not be called without an object.
            if (!o || !int32(*o, "value__", where, number)) return false;
            if (f.kind == Kind::State)
                p.statePlayerForDialogue =
                    static_cast<CharactersClass::StatePlayerForDialogue>(number);
            else
                p.carma = static_cast<CharactersClass::Carma>(number);
            return true;
        }
        }
        return fail(where + ": unknown field");
    }

    bool readList(const Value& v, const std::string& where, IntList& out) {
        // Null is kept apart from empty, so that a null list is written back as null by the
        // general writer.
        if (v.isNull()) return out = IntList::null(), true;
        const ClassObject* o = v.kind() == Value::Kind::Object ? v.asObject() : nullptr;
        // Both the name and the system mark must fit; a class of that name from a library is not
        // the runtime's list.
        if (!o || o->className() != nrbf::kInt32ListClass || !o->info->isSystem())
            return fail(where + ": holds " + valueName(v) + ", expected a list of Int32");
        auto items = nrbf::Int32Lists::items(*o);
        if (!items) return fail(where + ": " + items.error().message);
        std::int32_t size = 0, version = 0;
        if (!int32(*o, "_size", where, size) || !int32(*o, "_version", where, version))
            return false;
        // Int32Lists::items has checked that _items is an Int32 array holding _size items.
        std::vector<std::int32_t> slots;
        for (const Value& e : o->get("_items")->asArray()->elements)
            slots.push_back(e.asInt32().value_or(0));
        // Hands over all the slots, not just the items, so the capacity and the numbers past the
        // end survive a load and save. The check of _size above is what meets fromStorage's rule
        // that the size must fit the slots.
        out = IntList::fromStorage(std::move(slots), size, version);
        return true;
    }

    CharacteristicRef characteristic(const Value& v, const std::string& where) {
        // Only an object held by reference is accepted, because its address in the graph is what
        // tells shared characteristics from separate ones.
        if (v.kind() != Value::Kind::Object)
            return fail(where + ": holds " + valueName(v) + ", expected a Characteristic"), nullptr;
        const ClassObject* o = v.asObject();
        // The same stored object comes back as the same characteristic.
        auto known = characteristics_.find(o);
        if (known != characteristics_.end()) return known->second;
        if (!matches(*o, characteristicInfo(), where)) return nullptr;
        auto c = std::make_shared<Characteristic>();
        for (const CharacteristicField& f : kCharacteristicFields) {
            const bool read = f.i32 ? int32(*o, f.name, where, (*c).*f.i32)
                                    : boolean(*o, f.name, where, (*c).*f.flag);
            if (!read) return nullptr;
        }
        // Remembered only once every field has been read. Later references to the same object then
        // get this one, so a change made through a named field also shows in characterList.
        characteristics_.emplace(o, c);
        return c;
    }

    bool readCharacterList(const Value& v, const std::string& where, PlayerClass& p) {
        if (v.isNull()) {
            // Rebuilt from the named fields once they are read (see Read below).
            p.characterList.clear();
            missingList_ = true;
            return true;
        }
        const nrbf::ArrayObject* a = v.kind() == Value::Kind::Array ? v.asArray() : nullptr;
        // An array with more than one dimension is refused, even if its element count would fit.
        if (!a || a->lengths.size() != 1)
            return fail(where + ": holds " + valueName(v) + ", expected Characteristic[]");
        // The count must match exactly, as a short or long list is not rebuilt the way a null one
        // is. The message spells the number out, so it has to be changed along with
        // kCharacteristicCount.
        if (a->elements.size() != HeroClass::kCharacteristicCount)
            return fail(where + ": holds " + std::to_string(a->elements.size()) +
                        " characteristics, expected 12");
        p.characterList.clear();
        for (std::size_t i = 0; i < a->elements.size(); ++i) {
            // The position joins the name, so a fault in the fourth entry is reported with [3]
            // after the field.
            CharacteristicRef c =
                characteristic(a->elements[i], where + "[" + std::to_string(i) + "]");
            if (!c) return false;
            p.characterList.push_back(std::move(c));
        }
        return true;
    }

    // The keys point into the decoded graph, which must outlive the reading. FromBytesThroughGraph
    // holds the graph until the hero is done.
    std::map<const ClassObject*, CharacteristicRef> characteristics_;
};

ObjectSerialization::LoadResult failure(std::string message) {
    return {nullptr, std::move(message)};
}

// The last step of both ways of reading. The rebuild has to wait until here because it draws on
// the named characteristics, which may come after characterList in the record.
ObjectSerialization::LoadResult completed(std::shared_ptr<PlayerClass> p, bool missingList) {
    if (missingList) {
        // A record without its list would leave the upgrade panel nothing to show.
        engine::Log::warning("save: the stored hero has no characterList; rebuilt from the "
                             "named characteristics");
        p->CreateCharacteristicList();
    }
    return {std::move(p), {}};
}

} // namespace

std::optional<std::vector<std::uint8_t>>
ObjectSerialization::ToBytesThroughGraph(const PlayerClass& obj, std::string* error) {
    GraphBuilder builder;
    auto bytes = nrbf::Writer::write(builder.build(obj));
    if (!bytes) {
        // The caller may pass null when it does not want the reason.
        if (error) *error = bytes.error().describe();
        return std::nullopt;
    }
    return std::move(bytes).value();
}

ObjectSerialization::LoadResult
ObjectSerialization::FromBytesThroughGraph(std::span<const std::uint8_t> bytes) {
    // Reads under the default limits and with only the allowed classes. A fault in the stream is
    // reported from here, and a sound stream that does not hold a proper hero is reported by
    // HeroReader.
    auto graph = nrbf::Reader::read(bytes, nrbf::Limits{}, allowed());
    if (!graph) return failure(graph.error().describe());
    HeroReader reader;
    std::shared_ptr<PlayerClass> p = reader.read(graph.value().root);
    if (!p) return failure(reader.error);
    return completed(std::move(p), reader.missingList_);
}

std::optional<std::vector<std::uint8_t>> ObjectSerialization::ToBytes(const PlayerClass& obj,
                                                                      std::string* error) {
    std::vector<std::uint8_t> bytes;
    // When the direct writer declines, its buffer is of no use and is dropped; the general writer
    // starts again from the hero. Only that second path sets error.
    if (heroRecord::write(obj, bytes)) return bytes;
    return ToBytesThroughGraph(obj, error);
}

std::optional<std::string> ObjectSerialization::ToText(const PlayerClass& obj, std::string* error) {
    // One buffer for the bytes, kept from save to save.
    thread_local std::vector<std::uint8_t> bytes;
    std::string text;
    // The direct writer replaces the buffer's contents, so bytes left from an earlier save do not
    // get into this one.
    if (heroRecord::write(obj, bytes)) {
        engine::base64::encodeInto(bytes, text);
        return text;
    }
    auto general = ToBytesThroughGraph(obj, error);
    if (!general) return std::nullopt;
    engine::base64::encodeInto(*general, text);
    return text;
}

ObjectSerialization::LoadResult
ObjectSerialization::FromBytes(std::span<const std::uint8_t> bytes) {
    heroRecord::ReadResult direct = heroRecord::read(bytes);
    // A null player is not yet a failure. The general reader gets the same bytes from the start,
    // and its verdict and message are the ones returned.
    if (direct.player) return completed(std::move(direct.player), direct.missingCharacterList);
    return FromBytesThroughGraph(bytes);
}

ObjectSerialization::LoadResult ObjectSerialization::FromText(std::string_view base64) {
    thread_local std::vector<std::uint8_t> bytes;
    std::string why;
    // The decoder's own reason is kept in the message, which sets text that is not Base64 apart
    // from a record that decodes but cannot be read.
    if (!engine::base64::decodeInto(base64, bytes, &why)) return failure("not Base64 text: " + why);
    return FromBytes(bytes);
}

bool ObjectSerialization::Save(std::string_view saveTag, const PlayerClass& obj) {
    std::string why;
    auto text = ToText(obj, &why);
    // Returns before the store is touched, so whatever was stored under the tag remains. This case
    // is only logged; the notice to the player is for a failed write.
    if (!text) {
        engine::Log::error("save: the hero cannot be stored under \"", saveTag, "\": ", why);
        return false;
    }
    const engine::WriteResult written = engine::StoredSettings::current().setString(saveTag, *text);
    if (!written) {
        // The record stored before stays as it was; the next save point tries again.
        engine::Log::error("save: the hero could not be stored under \"", saveTag,
                           "\": ", written.reason);
        engine::Notices::post("Progress could not be saved: " + written.reason +
                              ". The game will try again at the next save point.");
        return false;
    }
    return true;
}

ObjectSerialization::LoadResult ObjectSerialization::Load(std::string_view saveTag) {
    engine::StoredSettings& store = engine::StoredSettings::current();
    // A tag with nothing stored comes back as a failure with its own message, and no decoding is
    // tried.
    if (!store.hasKey(saveTag))
        return failure("nothing is stored under \"" + std::string(saveTag) + "\"");
    LoadResult result = FromText(store.getString(saveTag));
    // Puts the tag in front of the reason, so that a log line tells which record failed: for a tag
    // slot1 the message begins with "slot1": and goes on with the fault.
    if (!result) {
        std::string message = "\"";
        message.append(saveTag).append("\": ").append(result.error);
        result.error = std::move(message);
    }
    return result;
}
