/*
 * Prints a plain-text reference of the scene file format and of the registered components with
 * their fields. The text comes from SceneReader::formatReference and the registry, and writeEntry
 * lays out each key or field line.
 */
#include "platform/scene/ComponentReference.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneReader.h"

#include <algorithm>
#include <iostream>
#include <ostream>

namespace engine {

namespace {
// Pads the name to width so the descriptions line up: with width 8, "time" gets 4 spaces, then the
// fixed gap of 2. A longer name is not cut.
void writeEntry(std::ostream& out, std::string_view name, std::string_view doc, std::size_t width) {
    out << "    " << name;
    for (std::size_t i = name.size(); i < width; ++i)
        out << ' ';
    out << "  " << (doc.empty() ? "(no description)" : doc) << '\n';
}
} // namespace

void dumpComponentReference(std::ostream& out, const ComponentRegistry& registry) {
    out << "Scene files\n\n";
    for (const SceneFormatSection& s : SceneReader::formatReference()) {
        out << "  " << s.title << "\n";
        // Measured afresh for each section, so a long key widens only its own block.
        std::size_t width = 0;
        for (const auto& k : s.keys)
            width = std::max(width, k.key.size());
        for (const auto& k : s.keys)
            writeEntry(out, k.key, k.doc, width);
        out << '\n';
    }
    out << "Prefab files (content/Prefabs/<Path>.json) hold one object: the prefab's root.\n\n";

    const std::vector<std::string> names = registry.names();
    out << "Components (" << names.size() << ")\n\n";
    for (const std::string& name : names) {
        // The name comes from this same registry's names(), so the result is used without a null
        // test.
        const ComponentType* type = registry.find(name);
        out << "  " << name << (type->fields.empty() ? "  (no authored fields)" : "") << '\n';
        std::size_t width = 0;
        for (const auto& f : type->fields)
            width = std::max(width, f.name.size());
        for (const auto& f : type->fields)
            writeEntry(out, f.name, f.doc, width);
    }
}

void dumpComponentReference() {
    dumpComponentReference(std::cout, ComponentRegistry::global());
}

} // namespace engine
