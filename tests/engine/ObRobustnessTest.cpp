// Damaged order-of-battle files: every read ends, a refused read keeps the previous tree and raises the
// data-error flag, and a tree that is read indexes every item and writes back as it reads.
#include "CompoundItem.h"
#include "DataMutations.h"
#include "ObFixture.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using units_test::ReadOB;
using units_test::SampleOB;
using units_test::WriteOB;

const std::string DemoHome = QX_DEMO_DATA;

class ObRobustnessTest : public units_test::UnitsFixture {
protected:
    void SetUp() override {
        UnitsFixture::SetUp();
        SetTitleEra(TitleTableRow(0).era);
        SetNationSide(TitleTableRow(0).switchableSide);
    }
};

// Every item is found by its id, under its own parent, no deeper than the bound.
void ExpectIndexed(const OB& ob, const List<Item*>& items, const CompoundItem* parent, int depth) {
    ASSERT_LE(depth, OB::MaxDepth);
    for (const ListNode<Item*>* node = items.head; node; node = node->next) {
        const Item* item = node->value;
        ASSERT_EQ(ob.FindItem(item->id), item) << item->id;
        ASSERT_EQ(item->parent, parent) << item->id;
        ASSERT_LT(item->id, ob.idCount);
        if (!item->IsUnit())
            ExpectIndexed(ob, static_cast<const CompoundItem*>(item)->children,
                          static_cast<const CompoundItem*>(item), depth + 1);
    }
}

TEST_F(ObRobustnessTest, DamagedFilesAreRefusedOrReadWhole) {
    const std::string seeds[] = {SampleOB, base_test::ReadText(DemoHome + "/Data/Valcresse.oob")};
    std::mt19937 random(1215);
    for (const std::string& valid : seeds) {
        OB ob;
        ASSERT_TRUE(ReadOB(ob, valid));
        const std::string validText = WriteOB(ob);
        for (int i = data_mutations::Iterations(1500); i > 0; --i) {
            const std::string text = data_mutations::Mutated(valid, random);
            qx::_data_error = false;
            if (!ReadOB(ob, text)) {
                ASSERT_TRUE(qx::_data_error) << "refused without the flag:\n" << text;
                ASSERT_EQ(WriteOB(ob), validText) << "changed by a refused read:\n" << text;
                continue;
            }
            ExpectIndexed(ob, ob.items, nullptr, 0);
            const std::string written = WriteOB(ob);
            OB again;
            ASSERT_TRUE(ReadOB(again, written)) << "read:\n" << text << "\nwritten:\n" << written;
            ASSERT_EQ(WriteOB(again), written) << text;
            ASSERT_TRUE(ReadOB(ob, valid));
        }
    }
}

} // namespace
