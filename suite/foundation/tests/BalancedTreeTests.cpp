/*
 * Checks the balanced search tree through a small tree of numbers: balancing, adding, finding,
 * deleting, walking and freeing. Keys go in through AppendNode or AddNode, and the checks read
 * them back in order through InOrder or measure the levels with Height. NumberTree counts the keys
 * it is told to free, which shows a key freed twice or not at all.
 */
#include "TreeTestSupport.h"
#include <gtest/gtest.h>

namespace {

// A tree of plain numbers that counts what it frees.
class NumberTree : public suite::CBalBSTOpt {
public:
    explicit NumberTree(bool noFree = false) : CBalBSTOpt(noFree) {}
    // Called here and not left to the base class, because a base destructor can no longer reach
    // the FreeKey and FreeData of this class.
    ~NumberTree() override { RemoveAll(); }
    bool Load(const wchar_t*, bool) override { return false; }
    bool Save(const wchar_t*, bool) override { return false; }
    bool AppendTree(CBalBSTOpt&) override { return false; }
    bool DeleteTree(CBalBSTOpt&) override { return false; }
    // 0 means equal, 1 that a sorts before b and 2 that it sorts after.
    int Compare(uint64_t a, uint64_t b) const override { return a == b ? 0 : a < b ? 1 : 2; }
    void FreeKey(uint64_t) override { ++freedKeys; }
    void FreeData(void*) override {}
    int freedKeys = 0;
};

int Height(suite::TreeNode* node)
{
    if (!node)
        return 0;
    return 1 + std::max(Height(node->left), Height(node->right));
}

std::vector<uint64_t> InOrder(suite::CBalBSTOpt& tree)
{
    std::vector<uint64_t> keys;
    for (suite::TreeNode* node = tree.GetFirst(); node; node = tree.GetNext(node))
        keys.push_back(node->key);
    return keys;
}

TEST(BalancedTree, BalanceGivesTheLeastHeightAndKeepsTheOrder)
{
    // The least height is the smallest h with 2^h - 1 >= nodes: 7 nodes fit in 3 levels, 8 need a
    // fourth, and 1000 need 10, since 2^10 - 1 is 1023.
    const struct {
        int nodes;
        int height;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {7, 3}, {8, 4}, {1000, 10}};
    for (const auto& c : cases) {
        NumberTree tree;
        std::vector<uint64_t> keys;
        for (int i = 1; i <= c.nodes; ++i) {
            ASSERT_TRUE(tree.AppendNode(i, nullptr));
            keys.push_back(i);
        }
        EXPECT_TRUE(tree.Balance());
        EXPECT_EQ(c.height, Height(tree.Root())) << c.nodes << " nodes";
        EXPECT_EQ(keys, InOrder(tree)) << c.nodes << " nodes";
    }
    // Fifteen nodes fill four levels, which leaves one possible shape, with the middle key 8 at
    // the root.
    NumberTree fifteen;
    for (int i = 1; i <= 15; ++i)
        fifteen.AppendNode(i, nullptr);
    fifteen.Balance();
    EXPECT_EQ(8u, fifteen.Root()->key);
    EXPECT_EQ(4, Height(fifteen.Root()));
}

TEST(BalancedTree, AddFindDeleteAndWalk)
{
    NumberTree tree;
    for (uint64_t key : {2, 1, 3})
        ASSERT_TRUE(tree.AddNode(key, nullptr));
    EXPECT_FALSE(tree.AddNode(2, reinterpret_cast<void*>(1)));
    std::vector<uint64_t> walked;
    for (suite::TreeNode* node = tree.Root(); node; node = tree.WalkNext(node))
        walked.push_back(node->key);
    EXPECT_EQ((std::vector<uint64_t>{2, 1, 3}), walked);
    EXPECT_FALSE(tree.DeleteNode(9));
    EXPECT_TRUE(tree.FindNode(3));
    EXPECT_TRUE(tree.DeleteNode(2));  // two children: its predecessor 1 takes its place
    EXPECT_EQ((std::vector<uint64_t>{1, 3}), InOrder(tree));
    EXPECT_EQ(1u, tree.Root()->key);
    EXPECT_TRUE(tree.DeleteNode(1));
    EXPECT_TRUE(tree.DeleteNode(3));
    EXPECT_EQ(nullptr, tree.Root());
    // Three keys went in and three were freed, so neither the refused second 2 nor the failed
    // deletion of 9 counts as a free.
    EXPECT_EQ(3, tree.freedKeys);
}

TEST(BalancedTree, DeletingANodeWhosePredecessorIsItsLeftChildKeepsThatChildsLeftSubtree)
{
    NumberTree tree;
    for (uint64_t key : {50, 30, 70, 20, 10})
        tree.AddNode(key, nullptr);
    ASSERT_TRUE(tree.DeleteNode(30));  // 30 has only a left child: 20 (with 10 under it)
    EXPECT_EQ((std::vector<uint64_t>{10, 20, 50, 70}), InOrder(tree));
    for (uint64_t key : {60, 80})
        tree.AddNode(key, nullptr);
    ASSERT_TRUE(tree.DeleteNode(70));  // predecessor 60 is its own left child
    EXPECT_EQ((std::vector<uint64_t>{10, 20, 50, 60, 80}), InOrder(tree));
    ASSERT_TRUE(tree.DeleteNode(50));  // predecessor 20 has the left subtree 10
    EXPECT_EQ((std::vector<uint64_t>{10, 20, 60, 80}), InOrder(tree));
    suite::TreeNode* last = tree.GetFirst();
    while (suite::TreeNode* next = tree.GetNext(last))
        last = next;
    EXPECT_EQ(80u, last->key);
    EXPECT_EQ(nullptr, tree.GetNext(last));
}

TEST(BalancedTree, AViewFreesNothingAndRemoveAllFreesEveryKeyOnce)
{
    NumberTree owner;
    // 101 is prime and 7919 % 101 is 41, so the keys are 1 to 100, each once, in mixed order: 41,
    // 82, 22 and so on.
    for (uint64_t key = 1; key <= 100; ++key)
        owner.AddNode(key * 7919 % 101, nullptr);
    {
        // The view's destructor runs RemoveAll a second time at the end of this block, before the
        // owner's count is checked.
        NumberTree view(true);
        view.AttachView(owner.Root(), owner);
        view.RemoveAll();
    }
    EXPECT_EQ(0, owner.freedKeys);
    owner.RemoveAll();
    EXPECT_EQ(100, owner.freedKeys);
    EXPECT_EQ(nullptr, owner.Root());
}

} // namespace
