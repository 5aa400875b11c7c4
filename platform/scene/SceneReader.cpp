/*
 * Reads a parsed scene or prefab file into ObjectNode descriptions, a limited number of objects at
 * a time. The constructor checks the top level and puts the roots on a work stack; step pops one
 * item per unit of budget, and a plain object pushes its children, so objects are read depth first
 * in file order. A prefab instance is instead copied from the library's template and then changed
 * by its own keys and overrides. Rule tables decide which keys are accepted and also supply the
 * format reference. The first failure is kept with its file position and drops the remaining work.
 */
#include "platform/scene/SceneReader.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"

#include <algorithm>

namespace engine {

namespace {

// What is wrong in the file, and the value (or the member's key) it was found in, so that the
// message can give its line and column. The innermost reader that knows the value sets it.
struct Fault {
    std::string what;
    const Json* value = nullptr;
    const Json* object = nullptr; // with `key`: the fault is that member's key
    std::string key;

    // Replaces the text alone and leaves the position as it is, so a reader can write err = "..."
    // and set the place separately.
    Fault& operator=(std::string message) {
        what = std::move(message);
        return *this;
    }
    // Enclosing readers add their place in front as they return, so the text reads from the
    // outside in: "transform": "position": expected [x, y, z].
    void prefix(const std::string& place) { what.insert(0, place); }
    void in(const Json& v) {
        // Calls arrive from the inside out, so the first position is kept and the wider values
        // around it are ignored.
        if (!value && !object) value = &v;
    }
    void atKey(const Json& o, const std::string& k) {
        if (!value && !object) object = &o, key = k;
    }
};

// One accepted key of a JSON object in the file, its doc line and its reader. The tables below
// are the file format: the reader refuses any key not in them, and the component reference
// prints them.
template <class Ctx>
struct KeyRule {
    std::string_view key;
    std::string_view doc;
    // Returns false with the fault's text set. The table entries are lambdas without captures,
    // which convert to this plain function pointer, so all their state has to come through Ctx.
    bool (*read)(Ctx&, const Json&, Fault&);
};

template <class Ctx, std::size_t N>
std::string keyList(const KeyRule<Ctx> (&rules)[N]) {
    std::string out;
    for (const auto& r : rules)
        out += (out.empty() ? "\"" : ", \"") + std::string(r.key) + "\"";
    return out;
}

template <class Ctx, std::size_t N>
bool readKeys(const KeyRule<Ctx> (&rules)[N], Ctx& ctx, const Json& object, Fault& err) {
    // Walks the keys present in the file, not the rules, so a missing key goes unnoticed here and
    // the callers check for the required ones. A rule must not count on another key having been
    // read before it.
    for (const auto& [key, value] : object.items()) {
        const KeyRule<Ctx>* rule = nullptr;
        for (const auto& r : rules)
            if (r.key == key) rule = &r;
        if (!rule) {
            err = "unknown key \"" + key + "\" (expected " + keyList(rules) + ")";
            // Marks the key itself as the place; calls to in() by the enclosing readers then no
            // longer change it.
            err.atKey(object, key);
            return false;
        }
        if (!rule->read(ctx, value, err)) {
            err.in(value);
            err.prefix("\"" + key + "\": ");
            return false;
        }
    }
    return true;
}

template <class Ctx, std::size_t N>
SceneFormatSection section(std::string_view title, const KeyRule<Ctx> (&rules)[N]) {
    SceneFormatSection s{title, {}};
    for (const auto& r : rules)
        s.keys.push_back({r.key, r.doc});
    return s;
}

bool readVec3(const Json& j, Vec3& out, Fault& err) {
    // The comma expression stores the message and then returns false; the readers below use the
    // same form. All three numbers are checked before out is written, so a failed read leaves it
    // unchanged.
    if (!j.is_array() || j.size() != 3) return err = "expected [x, y, z]", false;
    for (const Json& n : j)
        if (!n.is_number()) return err = "expected [x, y, z] with numbers", false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

bool readName(const Json& j, std::string& out, Fault& err) {
    // The type test has to come first, because get_ref throws when the value is not a string.
    if (!j.is_string() || j.get_ref<const std::string&>().empty())
        return err = "expected a name (a non-empty string)", false;
    const std::string& name = j.get_ref<const std::string&>();
    if (name.find('/') != std::string::npos)
        return err = "a name cannot hold '/': paths put it between names", false;
    out = name;
    return true;
}

bool readTag(const Json& j, std::string& out, Fault& err) {
    // Unlike a name, a tag may be empty or contain a slash.
    if (!j.is_string()) return err = "expected a tag (a string)", false;
    out = j.get<std::string>();
    return true;
}

bool readLayer(const Json& j, int& out, Fault& err) {
    // Compared as long long before it is narrowed to int, so 4294967296 is refused and does not
    // wrap round to layer 0. A number written as 3.0 is not an integer here and is refused too.
    if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > 31)
        return err = "expected a layer from 0 to 31", false;
    out = j.get<int>();
    return true;
}

bool readBool(const Json& j, bool& out, Fault& err) {
    if (!j.is_boolean()) return err = "expected true or false", false;
    out = j.get<bool>();
    return true;
}

// ---- transform -------------------------------------------------------------------------------

const KeyRule<ObjectNode> kTransformKeys[] = {
    {"position", "Local position [x, y, z] in metres, relative to the parent.",
     [](ObjectNode& n, const Json& j, Fault& err) { return readVec3(j, n.position, err); }},
    {"rotation",
     "Local rotation as Euler angles in degrees [x, y, z], turned about Z, then X, then Y.",
     [](ObjectNode& n, const Json& j, Fault& err) {
         // The file holds degrees and the node a quaternion, so the angles go through a temporary
         // and the node's rotation changes only after a good read.
         Vec3 degrees;
         if (!readVec3(j, degrees, err)) return false;
         n.rotation = Quat::euler(degrees);
         return true;
     }},
    {"scale", "Local scale [x, y, z]; [1, 1, 1] when left out.",
     [](ObjectNode& n, const Json& j, Fault& err) { return readVec3(j, n.scale, err); }},
};

bool readTransform(ObjectNode& node, const Json& j, Fault& err) {
    if (!j.is_object()) return err = "expected {\"position\", \"rotation\", \"scale\"}", false;
    // Keys left out do not touch the node: a plain object keeps the ObjectNode defaults, a prefab
    // instance keeps the pose copied from its template.
    return readKeys(kTransformKeys, node, j, err);
}

// ---- components ------------------------------------------------------------------------------

void setField(ComponentNode& c, int index, const Json* value, ValueOrigin origin) {
    // Finds the first entry whose index is not below the given one, which keeps the list sorted
    // with one entry per field. With fields 0, 2 and 5, setting 2 replaces the middle entry, and
    // setting 3 inserts before 5.
    auto at = std::lower_bound(c.fields.begin(), c.fields.end(), index,
                               [](const FieldNode& f, int i) { return f.index < i; });
    if (at != c.fields.end() && at->index == index)
        *at = {index, value, origin};
    else
        c.fields.insert(at, {index, value, origin});
}

// Checks every field name against the component's type and records the values.
bool readFields(ComponentNode& c, const Json& fields, ValueOrigin origin, Fault& err) {
    if (!fields.is_object()) return err = "\"fields\": expected {\"field\": value, ...}", false;
    for (const auto& [key, value] : fields.items()) {
        int index = c.type->fieldIndex(key);
        if (index < 0) {
            err = "unknown field \"" + key + "\"";
            err.atKey(fields, key);
            if (!c.type->fields.empty()) {
                err.what += " (fields:";
                for (const auto& f : c.type->fields)
                    err.what += " " + f.name;
                err.what += ")";
            } else {
                err.what += " (it has no authored fields)";
            }
            return false;
        }
        // Stores a pointer into the parsed document and leaves the conversion to the component's
        // field reader at build time. For an override this replaces both the prefab's value and
        // its origin, so paths in the new value start from the file that wrote it.
        setField(c, index, &value, origin);
    }
    return true;
}

// State shared by the component rules while one entry is read. typeName is kept apart from
// node.type so that messages can name the component.
struct ComponentRead {
    const ComponentRegistry& registry;
    ComponentNode& node;
    const Json* fields = nullptr;
    std::string typeName;
};

// "type" has to stay the first entry, because readComponent calls kComponentKeys[0] directly.
const KeyRule<ComponentRead> kComponentKeys[] = {
    {"type", "Registered name of the component (see the list below). Required.",
     [](ComponentRead& c, const Json& j, Fault& err) {
         if (!j.is_string()) return err = "expected a component type name", false;
         c.typeName = j.get<std::string>();
         c.node.type = c.registry.find(c.typeName);
         if (!c.node.type) return err = "unknown component type \"" + c.typeName + "\"", false;
         return true;
     }},
    {"enabled",
     "false adds the component switched off: created with the object, enabled only when the game "
     "switches it on.",
     [](ComponentRead& c, const Json& j, Fault& err) { return readBool(j, c.node.enabled, err); }},
    {"fields",
     "Authored fields by name (each component's list is below); fields left out keep the "
     "component's defaults. They bind in the order the component lists them.",
     [](ComponentRead& c, const Json& j, Fault&) {
         // Only remembered here: readComponent checks the names after all keys are read, when the
         // type is certain to be known.
         c.fields = &j;
         return true;
     }},
};

bool readComponent(const ComponentRegistry& registry, const Json& j, ValueOrigin origin,
                   ComponentNode& out, Fault& err) {
    if (!j.is_object()) return err = "expected {\"type\", \"enabled\", \"fields\"}", false;
    ComponentRead c{registry, out};
    // The type first, so that messages about the other keys can name it.
    if (auto t = j.find("type"); t != j.end()) {
        if (!kComponentKeys[0].read(c, *t, err)) return false;
    } else {
        return err = "a component needs a \"type\"", false;
    }
    // This meets "type" a second time and stores the same result again; the key has to be in the
    // table or it would be refused as unknown.
    if (!readKeys(kComponentKeys, c, j, err)) {
        err.prefix("component \"" + c.typeName + "\": ");
        return false;
    }
    if (c.fields && !readFields(out, *c.fields, origin, err)) {
        err.prefix("component \"" + c.typeName + "\": ");
        return false;
    }
    return true;
}

// ---- objects ---------------------------------------------------------------------------------

struct ObjectRead {
    const ComponentRegistry& registry;
    ObjectNode& node;
    // Stays null when the object has no "children" key. The list is handed to the work stack and
    // not read on the spot, so that children count against the budget one by one.
    const Json* children = nullptr;
};

const KeyRule<ObjectRead> kObjectKeys[] = {
    {"name",
     "Name of the object; paths, the world's find and messages use it. Required, without '/'.",
     [](ObjectRead& o, const Json& j, Fault& err) { return readName(j, o.node.name, err); }},
    {"tag", "Tag the game compares (\"Player\", \"ondrak\"); \"Untagged\" when left out.",
     [](ObjectRead& o, const Json& j, Fault& err) { return readTag(j, o.node.tag, err); }},
    {"layer", "Physics layer from 0 to 31; 0 when left out.",
     [](ObjectRead& o, const Json& j, Fault& err) { return readLayer(j, o.node.layer, err); }},
    {"active",
     "false makes the object start inactive: its components are created with the scene but not "
     "enabled. true when left out.",
     [](ObjectRead& o, const Json& j, Fault& err) { return readBool(j, o.node.active, err); }},
    {"transform", "Local pose {\"position\", \"rotation\", \"scale\"}, each optional.",
     [](ObjectRead& o, const Json& j, Fault& err) { return readTransform(o.node, j, err); }},
    {"components", "Components of the object in order: [{\"type\", \"enabled\", \"fields\"}].",
     [](ObjectRead& o, const Json& j, Fault& err) {
         if (!j.is_array()) return err = "expected an array of components", false;
         // SceneReader::read fills in node.origin before it goes through the keys, so each field
         // value can take it over from here.
         ValueOrigin origin = o.node.origin;
         o.node.components.resize(j.size());
         for (std::size_t i = 0; i < j.size(); ++i)
             if (!readComponent(o.registry, j[i], origin, o.node.components[i], err)) {
                 err.in(j[i]);
                 // Gives "[2]: " for the third component; readKeys then puts "components": in
                 // front of it.
                 err.prefix(std::string(1, '[').append(std::to_string(i)).append("]: "));
                 return false;
             }
         return true;
     }},
    {"children",
     "Child objects in child order: an entry's place in this list is its child position. Each "
     "is a plain object or a prefab instance.",
     [](ObjectRead& o, const Json& j, Fault& err) {
         if (!j.is_array()) return err = "expected an array of objects", false;
         o.children = &j;
         return true;
     }},
};

// ---- prefab instances ------------------------------------------------------------------------

struct InstanceRead {
    // Already holds a copy of the prefab's root when the rules run, so each rule overwrites one
    // property and the rest keep the prefab's values.
    ObjectNode& node;
    const Json* overrides = nullptr;
};

// The rule for "prefab" accepts any value because readInstance has checked it before, but it must
// be listed or readKeys would refuse the key. "components" and "children" are not in the table, so
// an instance that has them fails with an unknown key.
const KeyRule<InstanceRead> kInstanceKeys[] = {
    {"prefab",
     "Prefab placed here, by its path under Prefabs/ without the extension "
     "(\"Enemies/Skeleton\"). Required.",
     [](InstanceRead&, const Json&, Fault&) { return true; }},
    {"name", "Name of the placed root; the prefab's own when left out.",
     [](InstanceRead& i, const Json& j, Fault& err) { return readName(j, i.node.name, err); }},
    {"tag", "Tag of the placed root; the prefab's own when left out.",
     [](InstanceRead& i, const Json& j, Fault& err) { return readTag(j, i.node.tag, err); }},
    {"layer", "Physics layer of the placed root; the prefab's own when left out.",
     [](InstanceRead& i, const Json& j, Fault& err) { return readLayer(j, i.node.layer, err); }},
    {"active", "Whether the placed root starts active; the prefab's choice when left out.",
     [](InstanceRead& i, const Json& j, Fault& err) { return readBool(j, i.node.active, err); }},
    {"transform", "The placed root's local pose; keys left out keep the prefab's.",
     [](InstanceRead& i, const Json& j, Fault& err) { return readTransform(i.node, j, err); }},
    {"overrides",
     "Changes to fields inside the instance: [{\"path\", \"component\", \"fields\"}], applied in "
     "order.",
     [](InstanceRead& i, const Json& j, Fault& err) {
         if (!j.is_array()) return err = "expected an array of overrides", false;
         // Kept for readInstance, which applies the overrides after all the other keys have been
         // read.
         i.overrides = &j;
         return true;
     }},
};

// One override entry as written. An empty path stands for the instance's root, while an empty
// component or null fields counts as missing, so writing "component": "" gets the same error as
// leaving it out.
struct OverrideRead {
    std::string path;
    std::string component;
    const Json* fields = nullptr;
};

const KeyRule<OverrideRead> kOverrideKeys[] = {
    {"path",
     "Object inside the prefab by child names from its root (\"Body/Sword\"); the root itself "
     "when left out, empty or \".\".",
     [](OverrideRead& o, const Json& j, Fault& err) {
         if (!j.is_string()) return err = "expected a path of child names", false;
         o.path = j.get<std::string>();
         return true;
     }},
    {"component",
     "Type of the component whose fields change; the first of that type on the object. Required.",
     [](OverrideRead& o, const Json& j, Fault& err) {
         if (!j.is_string()) return err = "expected a component type name", false;
         o.component = j.get<std::string>();
         return true;
     }},
    {"fields",
     "Fields to set, as in a component's \"fields\"; the others keep the prefab's values. "
     "Required.",
     [](OverrideRead& o, const Json& j, Fault&) {
         o.fields = &j;
         return true;
     }},
};

// ---- scene files -----------------------------------------------------------------------------

struct SceneRead {
    // Null means that the file has no "objects" key, which the constructor reports; an empty array
    // is accepted and gives a scene without roots.
    const Json* objects = nullptr;
};

const KeyRule<SceneRead> kSceneKeys[] = {
    {"objects",
     "The scene's root objects in order, each a plain object or a prefab instance. Required.",
     [](SceneRead& s, const Json& j, Fault& err) {
         if (!j.is_array()) return err = "expected an array of objects", false;
         s.objects = &j;
         return true;
     }},
};

// Object descriptions written in a file, for progress: an instance counts once.
std::size_t countWritten(const Json& j) {
    // Something that is not an object still counts as one, because step pops it like the others
    // before read reports it.
    if (!j.is_object()) return 1;
    // The total must match the number of work items that step will pop, or progress would not run
    // evenly up to 1. An object with one plain child and one prefab instance gives 1 + 1 + 1 = 3,
    // however many objects the prefab holds.
    std::size_t n = 1;
    if (j.contains("prefab")) return n;
    // A "children" value that is not an array adds nothing here; the rule for that key reports it
    // when the object is read.
    if (auto c = j.find("children"); c != j.end() && c->is_array())
        for (const Json& child : *c)
            n += countWritten(child);
    return n;
}

// The object at a path of child names below `root`.
ObjectNode* findNode(ObjectNode& root, std::string_view path, int& depth) {
    // Goes down one child per part of the path and counts the steps in depth: "Body/Sword" ends
    // two levels down with depth 2. Returns null when a part has no match, and depth means nothing
    // then.
    ObjectNode* at = &root;
    depth = 0;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts and "." stay on the same object, so "", "." and "./Body/" are all valid
        // paths.
        if (part.empty() || part == ".") continue;
        ObjectNode* next = nullptr;
        // When siblings share a name, the first in child order is taken.
        for (auto& c : at->children)
            if (c.name == part) {
                next = &c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        ++depth;
    }
    return at;
}

// "file:line:column" of the fault, or of `fallback` when the fault does not know its value.
std::string placeOf(const SceneSource& source, const Fault& fault, const Json& fallback) {
    // A key fault points at the key, other faults at the value, since an unknown key is what has
    // to be corrected and not what it holds.
    if (fault.object) return source.placeOfKey(*fault.object, fault.key);
    return source.place(fault.value ? *fault.value : fallback);
}

std::string joinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

} // namespace

// Problems at the top level do not throw; they are stored through fail, so the caller learns of
// them from failed() or from the result of run().
SceneReader::SceneReader(std::shared_ptr<SceneSource> source, const ComponentRegistry& registry,
                         PrefabLibrary& prefabs)
    : source_(std::move(source)), registry_(registry), prefabs_(prefabs) {
    // Comes before the prefab files added later, and has to stay in front: SceneManager names the
    // load after sources().front().
    sources_.push_back(source_);
    const Json& doc = source_->root;
    if (!doc.is_object()) {
        fail(source_->place(doc) + ": expected a JSON object at the top");
        return;
    }
    if (source_->prefab) {
        roots_.resize(1);
        // Depth 0 says that values on this object stand at the prefab's root; its children get 1,
        // and so on. Scene roots start at -1 below, which marks values whose paths begin at the
        // scene's roots.
        work_.push_back({&doc, &roots_[0], "", "the prefab's root", 0});
        written_ = countWritten(doc);
        return;
    }
    SceneRead scene;
    Fault err;
    if (!readKeys(kSceneKeys, scene, doc, err)) {
        fail(placeOf(*source_, err, doc) + ": " + err.what);
        return;
    }
    if (!scene.objects) {
        fail(source_->place(doc) + ": a scene needs \"objects\"");
        return;
    }
    const Json& objects = *scene.objects;
    // Sized before any pointer into it is taken; growing roots_ later would leave the work items
    // pointing at freed nodes.
    roots_.resize(objects.size());
    // Goes from last to first because step pops from the back, so objects[0] is read first. The
    // test i-- > 0 also handles an empty array, where an unsigned i must not run below zero.
    for (std::size_t i = objects.size(); i-- > 0;) {
        work_.push_back({&objects[i], &roots_[i], "", "objects[" + std::to_string(i) + "]", -1});
        written_ += countWritten(objects[i]);
    }
}

void SceneReader::fail(std::string message) {
    // The first message is kept. The nodes read up to then stay in roots_ half filled, so callers
    // have to check for failure before they build from them.
    if (failed_) return;
    failed_ = true;
    error_ = std::move(message);
    work_.clear();
}

float SceneReader::progress() const {
    if (failed_ || work_.empty()) return 1.0f;
    // Counts entries written in this file: 50 read out of 200 gives 0.25. An instance moves it by
    // one step, whatever its prefab contains.
    return written_ == 0 ? 0.0f : static_cast<float>(read_) / static_cast<float>(written_);
}

bool SceneReader::step(std::size_t budget) {
    for (std::size_t n = 0; n < budget && !finished(); ++n) {
        // The item is moved out and popped before it is read, because read pushes children onto
        // the same vector, which may then reallocate.
        Work w = std::move(work_.back());
        work_.pop_back();
        read(std::move(w));
        ++read_;
    }
    // The root may itself be a prefab instance that takes its name from another file, so the name
    // is known only after reading. A failed read leaves rootName empty.
    if (finished() && !failed_ && source_->prefab && !roots_.empty())
        source_->rootName = roots_[0].name;
    return finished();
}

LoadResult<void> SceneReader::run() {
    // The slice size does not affect the result; the loop goes on until the file is finished or
    // has failed.
    while (!step(1024)) {
    }
    if (failed_) return LoadFailure{error_};
    return {};
}

void SceneReader::read(Work work) {
    const Json& j = *work.json;
    const SceneSource& file = *source_;
    // Until its name is known, an object is identified by its position, as in "Root/children[1]";
    // later messages use the path with the name.
    std::string label = joinPath(work.parentPath, work.label);
    if (!j.is_object()) {
        fail(file.place(j) + ": " + label + ": expected an object description {\"name\", ...}");
        return;
    }
    // Checked before anything else because an instance takes its name and origins from the prefab.
    // readInstance deals with it completely and pushes no further work.
    if (j.contains("prefab")) {
        readInstance(work, label);
        return;
    }
    ObjectNode& node = *work.node;
    // Set before readKeys, since the "components" rule copies it into each field value. source_ is
    // also in sources_, which keeps the file alive for these pointers.
    node.origin = {source_.get(), work.depth};
    auto name = j.find("name");
    if (name == j.end()) {
        fail(file.place(j) + ": " + label + ": an object needs a \"name\"");
        return;
    }
    Fault err;
    // The name is read ahead of the other keys so that their errors can give the object's path.
    // readKeys reads it once more with the same result.
    if (!readName(*name, node.name, err)) {
        fail(file.place(*name) + ": " + label + ": \"name\": " + err.what);
        return;
    }
    std::string path = joinPath(work.parentPath, node.name);
    ObjectRead o{registry_, node};
    if (!readKeys(kObjectKeys, o, j, err)) {
        fail(placeOf(file, err, j) + ": " + path + ": " + err.what);
        return;
    }
    ++objectCount_;
    // Children of a scene object keep -1, while inside a prefab each level adds one, so a
    // grandchild of the prefab's root has depth 2.
    if (o.children) pushChildren(node, *o.children, path, work.depth < 0 ? -1 : work.depth + 1);
}

void SceneReader::pushChildren(ObjectNode& node, const Json& children, const std::string& path,
                               int depth) {
    // Sized once, so the nodes the work items point at stay where they are.
    node.children.resize(children.size());
    // Pushed from last to first, so the first child is on top of the stack and its whole subtree
    // is read before the second child.
    for (std::size_t i = children.size(); i-- > 0;)
        work_.push_back(
            {&children[i], &node.children[i], path, "children[" + std::to_string(i) + "]", depth});
}

void SceneReader::addSources(const std::vector<std::shared_ptr<const SceneSource>>& more) {
    // Compares the pointers, so a prefab placed a hundred times adds its files once.
    for (const auto& s : more)
        if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void SceneReader::readInstance(Work& work, const std::string& label) {
    const Json& j = *work.json;
    const SceneSource& file = *source_;
    // read has made sure that the key exists, which operator[] on a const object requires.
    const Json& prefabName = j["prefab"];
    if (!prefabName.is_string() || prefabName.get_ref<const std::string&>().empty()) {
        fail(file.place(prefabName) + ": " + label +
             ": \"prefab\": expected a prefab path such as \"Enemies/Skeleton\"");
        return;
    }
    const std::string& name = prefabName.get_ref<const std::string&>();
    auto loaded = prefabs_.load(name);
    if (!loaded) {
        fail(file.place(prefabName) + ": " + label + ": " + loaded.error());
        return;
    }
    const PrefabTemplate& prefab = *loaded.value();
    ObjectNode& node = *work.node;
    // Copies the whole tree, so the changes below affect this instance and not the template that
    // other instances are copied from. The copied values keep their origins in the prefab's files.
    node = prefab.root;
    // The copied nodes point into these documents, so this reader has to hold on to them as well.
    addSources(prefab.sources);
    // Adds every object inside the prefab, unlike written_, where an instance counts as one: this
    // is the number of objects that will be built.
    objectCount_ += prefab.objectCount;

    Fault err;
    InstanceRead inst{node};
    // Read first so that messages show the name of the placed root. Without the key, the name
    // copied from the prefab stands.
    if (auto n = j.find("name"); n != j.end() && !readName(*n, node.name, err)) {
        fail(file.place(*n) + ": " + label + ": \"name\": " + err.what);
        return;
    }
    std::string path = joinPath(work.parentPath, node.name);
    if (!readKeys(kInstanceKeys, inst, j, err)) {
        fail(placeOf(file, err, j) + ": " + path + ": " + err.what);
        return;
    }
    if (!inst.overrides) return;
    // Overrides run in file order on the same copy, so when two set the same field the later one
    // wins.
    for (std::size_t i = 0; i < inst.overrides->size(); ++i) {
        const Json& entry = (*inst.overrides)[i];
        std::string at = ": " + path + ": \"overrides\"[" + std::to_string(i) + "]: ";
        if (!entry.is_object()) {
            fail(file.place(entry) + at + "expected {\"path\", \"component\", \"fields\"}");
            return;
        }
        OverrideRead o;
        if (!readKeys(kOverrideKeys, o, entry, err)) {
            fail(placeOf(file, err, entry) + at + err.what);
            return;
        }
        if (o.component.empty() || !o.fields) {
            fail(file.place(entry) + at + "an override needs \"component\" and \"fields\"");
            return;
        }
        int below = 0;
        // The search starts below the placed root, so renaming the instance does not affect
        // override paths.
        ObjectNode* target = findNode(node, o.path, below);
        if (!target) {
            fail(file.place(entry) + at + "prefab \"" + name + "\" has no object \"" + o.path +
                 "\"");
            return;
        }
        // Takes the first component of the type; a second one of the same type on that object
        // cannot be reached by an override.
        auto c =
            std::find_if(target->components.begin(), target->components.end(),
                         [&](const ComponentNode& cn) { return cn.type->name == o.component; });
        if (c == target->components.end()) {
            std::string where = o.path.empty() || o.path == "." ? "its root" : "\"" + o.path + "\"";
            fail(file.place(entry) + at + "prefab \"" + name + "\" has no component \"" +
                 o.component + "\" on " + where);
            return;
        }
        // The value was written in this file, so its distance is counted to this file's root. For
        // an instance at depth 1 and the path "Body/Sword", below is 2 and rootUp becomes 3. In a
        // scene it stays -1.
        ValueOrigin origin{source_.get(), work.depth < 0 ? -1 : work.depth + below};
        if (!readFields(*c, *o.fields, origin, err)) {
            fail(placeOf(file, err, *o.fields) + at + "component \"" + o.component +
                 "\": " + err.what);
            return;
        }
    }
}

// Lists the same tables the reader enforces, in file-format order from scene to override. A key
// added to one of them shows up here by itself, while a new table needs its own section.
std::vector<SceneFormatSection> SceneReader::formatReference() {
    return {
        section("Scene file (content/Scenes/<Name>.json)", kSceneKeys),
        section("Object (a scene's root, a child, or a prefab file's root)", kObjectKeys),
        section("Object \"transform\"", kTransformKeys),
        section("Component entry in \"components\"", kComponentKeys),
        section("Prefab instance (in \"objects\" or \"children\")", kInstanceKeys),
        section("Prefab instance override in \"overrides\"", kOverrideKeys),
    };
}

} // namespace engine
