// Cached world poses: every write below an object, above it, or to its parent link is seen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"

namespace {

using engine::GameObject;

// The pose composed afresh through the chain, as the cache must give it.
glm::mat4 composed(const GameObject& g) {
    glm::mat4 local = g.transform.localMatrix();
    // The parent's pose goes on the left, so the leaf's is Root times Mid times Leaf. With the
    // positions from SetUp that puts Leaf at (1, 0, 2).
    return g.parent() ? composed(*g.parent()) * local : local;
}

class TransformTest : public testing_support::EngineFixture {
public:
    GameObject* root = nullptr;
    GameObject* mid = nullptr;
    GameObject* leaf = nullptr;
    GameObject* other = nullptr;
    // Builds the chain Root, Mid, Leaf, with Other standing apart as a transform whose writes must
    // not touch the leaf until Mid is moved under it.
    void SetUp() override {
        withoutPhysics();
        build([&](engine::Scene& s) {
            root = &s.create("Root");
            mid = &s.create("Mid", root);
            leaf = &s.create("Leaf", mid);
            other = &s.create("Other");
            mid->transform.localPosition = {1, 0, 0};
            leaf->transform.localPosition = {0, 0, 2};
            other->transform.localPosition = {0, 5, 0};
        });
    }
};

TEST_F(TransformTest, WorldPoseFollowsEveryWriteUpTheChain) {
    struct Step {
        const char* what;
        std::function<void(TransformTest&)> act;
    };
    // The steps add up: each one starts from the poses the earlier ones left. The leaf's world
    // position is therefore set beneath a scaled root and a turned mid, not beneath a plain chain.
    const Step steps[] = {
        {"root moved", [](TransformTest& t) { t.root->transform.localPosition += glm::vec3(3, 0, 0); }},
        {"mid turned",
         [](TransformTest& t) { t.mid->transform.localRotation = glm::angleAxis(1.0f, glm::vec3(0, 1, 0)); }},
        {"root scaled",
         [](TransformTest& t) {
             t.root->transform.localScale = {2, 1, 0.5f};
         }},
        {"leaf moved by world",
         [](TransformTest& t) {
             t.leaf->transform.setPosition({7, 1, -2});
         }},
        {"mid reparented", [](TransformTest& t) { t.mid->setParent(t.other); }},
        {"mid reparented keeping its world pose", [](TransformTest& t) { t.mid->setParent(nullptr, true); }},
    };
    leaf->transform.worldMatrix();  // fill the caches before the first write
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Stamp and matrix are both read before the step, so that the cache is filled and the
        // write has something stale to replace.
        std::uint64_t before = leaf->transform.worldStamp();
        glm::mat4 was = leaf->transform.worldMatrix();
        s.act(*this);
        EXPECT_EQ(leaf->transform.worldMatrix(), composed(*leaf));
        // The stamp has to differ just when the matrix does. The last step keeps Mid's world pose,
        // so the leaf's matrix may come out the same, and then nothing is asked of the stamp.
        if (leaf->transform.worldMatrix() != was) {
            EXPECT_NE(leaf->transform.worldStamp(), before);
        }
        EXPECT_EQ(glm::vec3(leaf->transform.worldMatrix()[3]), leaf->transform.position());
    }
}

TEST_F(TransformTest, StampHoldsWhileNothingMovesAndChangesWhenAnAncestorDoes) {
    std::uint64_t s = leaf->transform.worldStamp();
    other->transform.localPosition = {9, 9, 9};                     // not an ancestor
    leaf->transform.localPosition = leaf->transform.localPosition;  // same value written again
    EXPECT_EQ(leaf->transform.worldStamp(), s);
    root->transform.localRotation = glm::angleAxis(0.5f, glm::vec3(1, 0, 0));
    EXPECT_NE(leaf->transform.worldStamp(), s);
    // Root is the one object in the chain that was turned, so the leaf's world rotation must equal
    // the root's local one.
    EXPECT_EQ(leaf->transform.rotation(), root->transform.localRotation.get());
}

TEST_F(TransformTest, AReadPassSharesChecksButEndsWithItsScope) {
    glm::mat4 was = leaf->transform.worldMatrix();
    {
        // A pass lasts until its brace. This test makes its writes between passes, not while one
        // is open.
        engine::Transform::ReadPass outer;
        EXPECT_EQ(leaf->transform.worldMatrix(), was);
        {
            engine::Transform::ReadPass inner;  // nested: the outer one still holds
            EXPECT_EQ(mid->transform.worldMatrix(), composed(*mid));
        }
        EXPECT_EQ(leaf->transform.worldMatrix(), composed(*leaf));
    }
    // A write after a pass, and one before the next, is seen.
    root->transform.localPosition = {4, 0, 0};
    EXPECT_EQ(leaf->transform.worldMatrix(), composed(*leaf));
    {
        engine::Transform::ReadPass pass;
        EXPECT_EQ(leaf->transform.position(), glm::vec3(composed(*leaf)[3]));
    }
    // Comes after one pass has closed and before the next opens. A check carried over from the
    // closed pass would leave Leaf at x 5 (4 from Root, 1 from Mid) instead of 1.
    root->transform.localPosition = {0, 0, 0};
    engine::Transform::ReadPass next;
    EXPECT_EQ(leaf->transform.worldMatrix(), composed(*leaf));
}

TEST_F(TransformTest, ChangesHandOverEachWrittenTransformOnceAndNothingUnwritten) {
    engine::Transform::Changes changes;
    changes.watch(leaf->transform);
    changes.watch(other->transform);
    // Taking empties the list, so a second call with no write in between must return nothing.
    auto taken = [&] {
        std::vector<std::string> names;
        changes.take([&](engine::Transform& t) { names.push_back(t.gameObject().name); });
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(taken(), Names{});
    leaf->transform.localPosition = leaf->transform.localPosition;  // the same value: no change
    mid->transform.localScale = glm::vec3(1.0f);
    EXPECT_EQ(taken(), Names{});
    other->transform.localPosition += glm::vec3(1, 0, 0);
    root->transform.localRotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));  // an ancestor
    leaf->transform.localPosition = {0, 0, 3};                                 // listed already
    // The order is that of the first listing: Other by its own write, then Leaf through Root's.
    // Root is written too but not watched, so its name is missing.
    EXPECT_EQ(taken(), (Names{"Other", "Leaf"}));
    EXPECT_EQ(taken(), Names{});
    // A new parent moves the subtree, and the new parent's own writes reach it from then on.
    GameObject& carrier = scene().create("Carrier");
    mid->setParent(&carrier);
    EXPECT_EQ(taken(), Names{"Leaf"});
    // Writes Carrier alone; Leaf is two levels below it, so the change has to travel through Mid.
    carrier.transform.localPosition = {0, 0, 1};
    EXPECT_EQ(taken(), Names{"Leaf"});
    // A transform destroyed while listed is not handed over.
    leaf->transform.localPosition = {0, 0, 4};
    scene().destroy(*leaf);
    // Lets the destruction take place while Leaf still waits in the list.
    frames(1);
    EXPECT_EQ(taken(), Names{});
}

}  // namespace
