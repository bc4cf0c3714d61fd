/*
 * Tests finding resource files below a root folder and building node trees from JSON templates,
 * including what is logged when the input is damaged. The fixture points Resources at a temporary
 * folder and registers Probe, a small component whose fields show what a template passed on. A
 * test writes files, loads them by a path without extension, then compares the tree and the
 * captured log lines. Loaded prototypes are cached, so a test that rewrites a template it has
 * already loaded has to clear the cache or set the root again to see the new text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Templates.h"
#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Its defaults, level 1 and kind "none", differ from the values the templates give, so a field
// that was not read can be told apart.
struct Probe : ComponentOf<Probe> {
    int level = 1;
    std::string kind = "none";
    void ReadFields(const nlohmann::json& fields) override {
        // `kind` is read before `level`, so a bad level turns up when kind has already been taken.
        // The damaged-pieces test relies on this order.
        kind = FieldValue(fields, "kind", kind);
        level = FieldValue(fields, "level", level);
    }
};

// A data root of its own per test, removed afterwards.
class DataRoot : public ::testing::Test {
protected:
    void SetUp() override {
        // Setting the root also drops prototypes cached by an earlier test. Probe is registered
        // again for each test, so registering a name twice has to be accepted.
        Resources::SetRoot(root_.Path());
        ComponentRegistry::Instance().Register<Probe>("Probe");
    }

    void Write(const std::string& relative, const std::string& text) const { root_.Write(relative, text); }

    TempDir root_;
};

using ResourcesTest = DataRoot;
using TemplatesTest = DataRoot;

}  // namespace

TEST_F(ResourcesTest, MapsPathAndKindToFileBelowRoot) {
    const struct {
        ResourceKind kind;
        const char* file;
    } cases[] = {
        {ResourceKind::Text, "refdata/world.txt"},
        {ResourceKind::Template, "refdata/world.json"},
        {ResourceKind::Image, "refdata/world.png"},
        {ResourceKind::Audio, "refdata/world.wav"},
    };
    // No file is written in this test: the path is worked out from the name and the kind alone,
    // whether or not anything exists there.
    for (const auto& c : cases) EXPECT_EQ(Resources::FileOf("refdata/world", c.kind), root_.Path() / c.file);
}

TEST_F(ResourcesTest, ReadsTextAndReportsNothingForAMissingFile) {
    Write("refdata/world.txt", "a\tb\r\n1\t2\n");
    LogCapture log;
    const auto asset = Resources::LoadText("refdata/world");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->name, "refdata/world");
    // The tab and the mix of \r\n and \n must come back unchanged, so the text is not normalised
    // on reading.
    EXPECT_EQ(asset->text, "a\tb\r\n1\t2\n");
    EXPECT_FALSE(Resources::ReadText("refdata/missing"));
    // Only world.txt exists. Asking for the same name as a template looks for world.json, which
    // counts as missing and is not logged.
    EXPECT_FALSE(Resources::ReadText("refdata/world", ResourceKind::Template));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, RejectsPathsThatLeaveTheRoot) {
    // Lies directly in the root, so the last check can show that the plain name loads and that the
    // paths below fail because of their form.
    Write("secret.txt", "no");
    for (const char* path : {"", "/etc/passwd", "../secret", "refdata/../../secret", "..", "a\\..\\secret",
                             "C:/secret"}) {
        LogCapture log;
        // The form of the path decides, not just where it ends: "a\..\secret" would come back to
        // the root and is still refused. The empty path is refused too.
        EXPECT_FALSE(Resources::ReadText(path)) << path;
        EXPECT_EQ(log.Count("rejected path"), 1) << path;
    }
    EXPECT_TRUE(Resources::ReadText("secret"));
}

TEST_F(TemplatesTest, BuildsTheAuthoredTreeOnceAndInstantiatesDeepCopies) {
    Write("Prefab/Hole/Hole.json", R"({
        // authored by hand, so comments are allowed
        "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [ { "type": "Probe", "kind": "hole", "level": 3 } ],
        "children": [
            { "name": "Move", "children": [ { "name": "Plane", "active": false } ] },
            { "components": [ { "type": "Probe" } ] }
        ]
    })");
    LogCapture log;
    const Node* proto = Templates::Load("Prefab/Hole/Hole");
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(log.Lines().empty());
    // The same pointer means that the second call was served from the cache and did not build the
    // tree again.
    EXPECT_EQ(Templates::Load("Prefab/Hole/Hole"), proto);

    // The root has no "name" in the file and takes the last part of its path, whereas the unnamed
    // child further down is called "Node".
    EXPECT_EQ(proto->Name(), "Hole");
    EXPECT_EQ(proto->Tag(), "Player");
    EXPECT_EQ(proto->Layer(), 8);
    EXPECT_EQ(proto->LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(proto->LocalEulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(proto->LocalScale(), (Vec3{2, 2, 2}));
    ASSERT_NE(proto->Find("Move/Plane"), nullptr);
    EXPECT_FALSE(proto->Find("Move/Plane")->ActiveSelf());
    EXPECT_EQ(proto->Child(1)->Name(), "Node");

    auto copy = Templates::Instantiate("Prefab/Hole/Hole");
    ASSERT_NE(copy, nullptr);
    auto* probe = copy->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_NE(probe, proto->GetComponent<Probe>());
    EXPECT_EQ(probe->kind, "hole");
    EXPECT_EQ(probe->level, 3);
    EXPECT_EQ(copy->Child(1)->GetComponent<Probe>()->kind, "none");
    // Changing the copy must leave the prototype at 3, or later instances would inherit the
    // change.
    probe->level = 7;
    EXPECT_EQ(proto->GetComponent<Probe>()->level, 3);
}

TEST_F(TemplatesTest, IncludeCopiesTheOtherTemplateThenOverridesAndAppends) {
    Write("Prefab/Common/Shadow.json", R"({ "tag": "Fx", "scale": [3, 1, 3],
        "components": [ { "type": "Probe", "kind": "shadow" } ], "children": [ { "name": "Blob" } ] })");
    Write("Prefab/Target/Car.json", R"({ "children": [
        { "include": "Prefab/Common/Shadow", "scale": [1, 1, 1],
          "components": [ { "type": "Probe", "kind": "extra" } ], "children": [ { "name": "Tail" } ] },
        { "include": "Prefab/Common/Shadow", "name": "Second" } ] })");
    LogCapture log;
    const Node* car = Templates::Load("Prefab/Target/Car");
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(log.Lines().empty());
    const Node* first = car->Child(0);
    // Neither the name nor the tag is given next to the include, so both come from the included
    // template; the scale is given and replaces [3, 1, 3].
    EXPECT_EQ(first->Name(), "Shadow");
    EXPECT_EQ(first->Tag(), "Fx");
    EXPECT_EQ(first->LocalScale(), Vec3::One());
    ASSERT_EQ(first->Components().size(), 2u);
    // Included components come first and the node's own are appended. The cast is valid because
    // both entries are of type Probe in the files above.
    EXPECT_EQ(static_cast<const Probe*>(first->Components()[0].get())->kind, "shadow");
    EXPECT_EQ(static_cast<const Probe*>(first->Components()[1].get())->kind, "extra");
    EXPECT_NE(first->Find("Blob"), nullptr);
    EXPECT_EQ(first->Child(1)->Name(), "Tail");
    EXPECT_EQ(car->Child(1)->Name(), "Second");
    // The first include overrode its scale, yet the second still gets [3, 1, 3], so overrides act
    // on a copy and not on the shared template.
    EXPECT_EQ(car->Child(1)->LocalScale(), (Vec3{3, 1, 3}));
}

TEST_F(TemplatesTest, IncludeCycleIsCutWithOneLine) {
    Write("Prefab/A.json", R"({ "children": [ { "include": "Prefab/B" } ] })");
    Write("Prefab/B.json", R"({ "children": [ { "include": "Prefab/A", "name": "Back" } ] })");
    LogCapture log;
    const Node* a = Templates::Load("Prefab/A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    // The message names Prefab/B, the file that holds the offending include, and not Prefab/A,
    // which was asked for.
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Template Prefab/B: node \"B/Back\": include \"Prefab/A\" leads back to itself; include "
                        "skipped"));
    ASSERT_NE(a->Find("B/Back"), nullptr);
    // The node "Back" stays in the tree with its own name; only the contents of the include are
    // left out.
    EXPECT_EQ(a->Find("B/Back")->ChildCount(), 0);
}

// Nodes nested `levels` deep, each the only child of the one above.
std::string Nested(int levels) {
    std::string text;
    // Both loops run levels - 1 times round the innermost "{}", so 1 gives "{}" and 3 gives
    // {"children":[{"children":[{}]}]}.
    for (int i = 1; i < levels; ++i) text += R"({"children":[)";
    text += "{}";
    for (int i = 1; i < levels; ++i) text += "]}";
    return text;
}

TEST_F(TemplatesTest, TemplateNestedDeeperThanTheLimitIsRefusedWithOneLine) {
    Write("Prefab/Deep.json", Nested(Templates::kMaxDepth));
    ASSERT_NE(Templates::Load("Prefab/Deep"), nullptr);
    // One level over the limit tests the boundary itself. 20000 levels test that extreme nesting
    // ends in the same single line instead of using up the stack.
    for (const int levels : {Templates::kMaxDepth + 1, 20000}) {
        // The version that just fits was loaded above and cached under this path, so without
        // clearing it Load would return that one.
        Templates::ClearCache();
        Write("Prefab/Deep.json", Nested(levels));
        LogCapture log;
        EXPECT_EQ(Templates::Load("Prefab/Deep"), nullptr) << levels;
        ASSERT_EQ(log.Lines().size(), 1u) << levels;
        EXPECT_TRUE(log.Has(LogLevel::Error, "Template Prefab/Deep: its nodes nest deeper than 64 levels; the "
                                             "template is refused"));
    }
}

TEST_F(TemplatesTest, MissingTemplateIsNullAndLeftForTheCallerToReport) {
    LogCapture log;
    EXPECT_EQ(Templates::Load("Prefab/Nope/Nope"), nullptr);
    EXPECT_EQ(Templates::Instantiate("Prefab/Nope/Nope"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TemplatesTest, UnparsableFileIsNullWithOneLineNamingIt) {
    // In turn: a cut-off object, a root that is not an object, an empty file, and a number too
    // large for a double.
    for (const char* text : {"{ \"name\": ", "[1, 2]", "", "{ \"scale\": [1e999, 1, 1] }"}) {
        Write("Prefab/Bad.json", text);
        LogCapture log;
        // The cache is not cleared between rounds. Each round must still log its own line, so a
        // failed load may not be remembered silently.
        EXPECT_EQ(Templates::Load("Prefab/Bad"), nullptr) << text;
        ASSERT_EQ(log.Lines().size(), 1u) << text;
        EXPECT_TRUE(log.Lines()[0].text.starts_with("Template Prefab/Bad: ")) << log.Lines()[0].text;
    }
}

// Each damaged piece is reported once, in the words an author needs, and the rest of the tree loads.
TEST_F(TemplatesTest, DamagedPiecesAreReportedAndDefaulted) {
    // The misspelt key "postion" is the unknown-key case and must stay as it is.
    const struct {
        const char* node;  // the damaged node object, a child of the root
        const char* message;
    } cases[] = {
        {R"({ "name": "X", "components": [ { "type": "Ghost" } ] })", "unknown component type \"Ghost\" skipped"},
        {R"({ "name": "X", "components": [ { "kind": "car" } ] })", "a component must be an object with a \"type\""},
        {R"({ "name": "X", "components": [ { "type": "Probe", "kind": "car", "level": "3" } ] })",
         "component \"Probe\" has a field of the wrong type"},
        {R"({ "name": "X", "position": [1, "2", 3] })", "\"position\" must be an array of 3 numbers"},
        {R"({ "name": "X", "scale": [1, 2] })", "\"scale\" must be an array of 3 numbers"},
        {R"({ "name": "X", "active": 1 })", "\"active\" must be true or false"},
        {R"({ "name": "X", "layer": 1.5 })", "\"layer\" must be an integer"},
        {R"({ "name": "X", "children": {} })", "\"children\" must be an array"},
        {R"({ "name": "X", "postion": [0, 0, 0] })", "unknown key \"postion\" ignored"},
        {R"({ "name": "X", "include": "Prefab/Nope" })", "include \"Prefab/Nope\" is missing or unreadable"},
    };
    for (const auto& c : cases) {
        // The damaged template still yields a prototype, which is cached under this path and would
        // hide the next case's file.
        Templates::ClearCache();
        Write("Prefab/Damaged.json", std::string(R"({ "children": [ )") + c.node + R"(, { "name": "Ok" } ] })");
        LogCapture log;
        const Node* proto = Templates::Load("Prefab/Damaged");
        ASSERT_NE(proto, nullptr) << c.node;
        // Exactly one line: a damaged piece must not set off further messages, and its sibling
        // "Ok" must load quietly.
        ASSERT_EQ(log.Lines().size(), 1u) << c.node;
        EXPECT_TRUE(log.Lines()[0].text.starts_with("Template Prefab/Damaged: node \"Damaged/X\": "))
            << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains(c.message)) << log.Lines()[0].text;
        const Node* x = proto->Find("X");
        ASSERT_NE(x, nullptr);
        // A damaged vector falls back as a whole: [1, "2", 3] gives zero, and its two good numbers
        // are not kept.
        EXPECT_EQ(x->LocalPosition(), Vec3::Zero());
        EXPECT_EQ(x->LocalScale(), Vec3::One());
        EXPECT_TRUE(x->ActiveSelf());
        EXPECT_EQ(x->Layer(), 0);
        // A component of a known type stays, whatever its fields hold.
        const bool namesProbe = std::string_view(c.node).find(R"("type": "Probe")") != std::string_view::npos;
        const auto* probe = x->GetComponent<Probe>();
        ASSERT_EQ(probe != nullptr, namesProbe) << c.node;
        if (probe) {
            // In this case "kind" is a valid "car" and only "level" is bad, yet kind must be back
            // at its default.
            EXPECT_EQ(probe->kind, "none") << "half-read fields kept";
        }
        EXPECT_NE(proto->Find("Ok"), nullptr);
    }
}

TEST_F(TemplatesTest, ChangingTheRootDropsCachedPrototypes) {
    Write("Prefab/T.json", R"({ "tag": "old" })");
    ASSERT_EQ(Templates::Load("Prefab/T")->Tag(), "old");
    // The file on disk has changed, but the cached prototype is still returned until the root is
    // set, even though it is set to the same folder.
    Write("Prefab/T.json", R"({ "tag": "new" })");
    EXPECT_EQ(Templates::Load("Prefab/T")->Tag(), "old");
    Resources::SetRoot(root_.Path());
    EXPECT_EQ(Templates::Load("Prefab/T")->Tag(), "new");
}
