// Order of children and roots when several are destroyed, moved and re-parented in one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

std::vector<std::string> Names(const std::vector<Transform*>& list) {
    std::vector<std::string> out;
    for (auto* t : list) out.push_back(t->Owner().Name());
    return out;
}

// On its destroy, records the list it sits in as its destroy handler sees it.
class ListWatcher : public Behaviour {
public:
    std::vector<std::string>* seen = nullptr;

protected:
    void OnDestroy() override {
        Transform& t = GetTransform();
        const auto& list = t.Parent() ? t.Parent()->Children() : Owner().GetScene()->Roots();
        std::string entry = Owner().Name() + ":";
        for (size_t i = 0; i < list.size(); ++i) {
            // Each reader must agree: index, Child(i) and the list itself.
            if (list[i]->SiblingIndex() != i) entry += "!";
            if (t.Parent() && t.Parent()->Child(i) != list[i]) entry += "?";
            entry += list[i]->Owner().Name();
        }
        seen->push_back(entry);
    }
};

class HierarchyTest : public engine::testing::RuntimeTest {
protected:
    // The quit's destroy handlers still write to `seen`.
    ~HierarchyTest() override { runtime_.reset(); }

    // Five siblings a..e, either roots of a fresh scene or children of one parent.
    std::vector<SceneObject*> Siblings(bool asChildren) {
        Scene& scene = rt().CreateScene(asChildren ? "Children" : "Roots");
        rt().SetActiveScene(scene);
        Transform* parent = asChildren ? &rt().CreateObject("parent").GetTransform() : nullptr;
        std::vector<SceneObject*> made;
        for (const char* n : {"a", "b", "c", "d", "e"}) {
            made.push_back(&rt().CreateObject(n, parent));
            made.back()->AddComponent<ListWatcher>()->seen = &seen;
        }
        return made;
    }
    const std::vector<Transform*>& ListOf(SceneObject& o) {
        return o.GetTransform().Parent() ? o.GetTransform().Parent()->Children() : o.GetScene()->Roots();
    }
    std::vector<std::string> seen;
};

TEST_F(HierarchyTest, DestroyingSeveralSiblingsKeepsTheOrderEveryReaderSees) {
    for (bool asChildren : {false, true}) {
        SCOPED_TRACE(asChildren ? "children" : "roots");
        seen.clear();
        auto s = Siblings(asChildren);
        // First, middle and last in one frame: each handler sees the ones destroyed before it gone.
        rt().Destroy(s[0]);
        rt().Destroy(s[2]);
        rt().Destroy(s[4]);
        rt().Step(0.02);
        EXPECT_EQ(seen, (std::vector<std::string>{"a:abcde", "c:bcde", "e:bde"}));
        EXPECT_EQ(Names(ListOf(*s[1])), (std::vector<std::string>{"b", "d"}));
        EXPECT_EQ(s[3]->GetTransform().SiblingIndex(), 1u);

        // Moves and re-parenting after the holes closed still land where asked.
        auto& f = rt().CreateObject("f", s[1]->GetTransform().Parent());
        f.GetTransform().SetAsFirstSibling();
        EXPECT_EQ(Names(ListOf(f)), (std::vector<std::string>{"f", "b", "d"}));
        s[1]->GetTransform().SetSiblingIndex(99);
        EXPECT_EQ(Names(ListOf(f)), (std::vector<std::string>{"f", "d", "b"}));
        EXPECT_EQ(s[1]->GetTransform().SiblingIndex(), 2u);
        // As a root, the new parent is one of the siblings.
        auto& other = rt().CreateObject("other");
        using List = std::vector<std::string>;
        s[3]->GetTransform().SetParent(&other.GetTransform());
        EXPECT_EQ(Names(ListOf(f)), (asChildren ? List{"f", "b"} : List{"f", "b", "other"}));
        s[3]->GetTransform().SetParent(f.GetTransform().Parent());
        EXPECT_EQ(Names(ListOf(f)), (asChildren ? List{"f", "b", "d"} : List{"f", "b", "other", "d"}));
        EXPECT_EQ(s[3]->GetTransform().SiblingIndex(), asChildren ? 2u : 3u);
    }
}

TEST_F(HierarchyTest, DestroyingAllSiblingsInEitherOrderEmptiesTheList) {
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "last first" : "first first");
        auto s = Siblings(true);
        Transform& parent = *s[0]->GetTransform().Parent();
        for (size_t i = 0; i < s.size(); ++i) rt().Destroy(s[reverse ? s.size() - 1 - i : i]);
        rt().Step(0.02);
        EXPECT_EQ(parent.ChildCount(), 0u);
        EXPECT_EQ(parent.Child(0), nullptr);
        auto& again = rt().CreateObject("again", &parent);
        EXPECT_EQ(again.GetTransform().SiblingIndex(), 0u);
        EXPECT_EQ(parent.Find("again"), &again.GetTransform());
    }
}

}  // namespace
