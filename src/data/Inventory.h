#pragma once
// The player's game items indexed by name: changes them, raises their change events and keeps their
// counts and times in a file of the data folder ("inventory.bin").
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/GameItemName.h"

namespace Morvu {

class GameItem;

class Inventory {
public:
    /// The file content: whether the starting items were granted, and count and seconds per item name.
    struct SaveData {
        bool isSetup = false;
        std::vector<int> dataList;
        std::vector<float> timeList;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("isSetup", self.isSetup);
            v("dataList", self.dataList);
            v("timeList", self.timeList);
        }
    };

    static constexpr int kSlotCount = GameItemName::LastIndex + 1;

    /// Takes ownership of the items' inventory link; a later item of the same name replaces an earlier one.
    explicit Inventory(const std::vector<GameItem*>& items);
    ~Inventory();
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    GameItem* GetItem(GameItemName::Name name) const;

    void SetGameItemValue(GameItemName::Name name, int count);
    void SetGameItemValue(GameItem* item, int count);
    /// No bounds: a count may go below 0.
    void ChangeGameItemValue(GameItem* item, int delta);
    void ChangeGameItemValue(GameItemName::Name name, int delta);
    void SetGameItemTime(GameItemName::Name name, float seconds);
    void SetGameItemTime(GameItem* item, float seconds);
    void ChangeGameItemTime(GameItem* item, float seconds);
    void ChangeGameItemTime(GameItemName::Name name, float seconds);

    bool IsSetup() const;
    void MarkIsSetup();

    /// Reads the file from the data folder (falling back to its ".old" copy) and takes its counts.
    void LoadFromFile(const std::string& fileName);
    void EnsureDataIsCreated();
    void PopulateFromSave();
    /// Writes the file when dirty. A failed write is logged and leaves the inventory dirty.
    bool Save();

    std::array<GameItem*, kSlotCount> m_gameItems{};
    std::unique_ptr<SaveData> m_saveData;
    std::string m_fileName;
    bool m_isDirty = false;

private:
    GameItem* ItemOrLog(GameItemName::Name name) const;
};

}  // namespace Morvu
