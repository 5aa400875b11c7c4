#include "FixtureFiles.h"
#include "platform/serial/Nrbf.h"

#include <gtest/gtest.h>

using namespace engine::nrbf;

namespace {
AllowList everything() {
    AllowList a;
    for (const char* n :
         {"PlayerClass", "Characteristic", "Settings", "CharactersClass+StatePlayerForDialogue",
          "CharactersClass+Carma", "Sampler", "Span2", "Shade"})
        a.push_back({n, std::string(kLibrary)});
    a.push_back({std::string(kInt32ListClass), ""});
    a.push_back({"System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
                 "Culture=neutral, PublicKeyToken=b77a5c561934e089]]",
                 ""});
    return a;
}
} // namespace

TEST(NrbfFixtures, RewriteIsByteIdentical) {
    for (const char* name : fixtures::kStreams) {
        SCOPED_TRACE(name);
        auto bytes = fixtures::load(name);
        ASSERT_FALSE(bytes.empty());
        auto graph = Reader::read(bytes, Limits{}, everything());
        ASSERT_TRUE(graph.ok()) << graph.error().describe();
        auto again = Writer::write(graph.value());
        ASSERT_TRUE(again.ok()) << again.error().describe();
        EXPECT_EQ(again.value(), bytes);
    }
}
