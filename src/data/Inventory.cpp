/*
 * Holds the player's items in an array indexed by item name and mirrors their counts and times to
 * a file. The items carry the live values; changes made through the inventory mark it dirty, and
 * the save record is refreshed from the items only when a dirty inventory is saved. Loading runs
 * the other way: the file is parsed into the record, its lists are padded to the slot count, and
 * values that differ are pushed into the items. The inventory never deletes an item, it only links
 * and unlinks it.
 */
#include "data/Inventory.h"

#include <stdexcept>

#include "core/DeviceStorageUtil.h"
#include "data/GameItem.h"
#include "data/RecordFile.h"
#include "data/RecordJson.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace Morvu {

Inventory::Inventory(const std::vector<GameItem*>& items) {
    for (GameItem* item : items) {
        if (!item) continue;
        const int slot = static_cast<int>(item->itemName);
        // An item whose name lies outside the slots is skipped and keeps the link it had.
        if (slot < 0 || slot >= kSlotCount) continue;
        item->m_inventory = this;
        m_gameItems[slot] = item;
    }
}

Inventory::~Inventory() {
    // An item that has since been linked to another inventory keeps that link.
    for (GameItem* item : m_gameItems)
        if (item && item->m_inventory == this) item->m_inventory = nullptr;
}

GameItem* Inventory::GetItem(GameItemName::Name name) const {
    const int slot = static_cast<int>(name);
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    return m_gameItems[slot];
}

// Lets the overloads that take a name log a missing item, after which the null check in the
// pointer overloads ends the call.
GameItem* Inventory::ItemOrLog(GameItemName::Name name) const {
    GameItem* item = GetItem(name);
    if (!item) Engine::Log::Error("No game item " + std::string(GameItemName::ToString(name)) + " in the inventory");
    return item;
}

void Inventory::SetGameItemValue(GameItemName::Name name, int count) { SetGameItemValue(ItemOrLog(name), count); }

void Inventory::SetGameItemValue(GameItem* item, int count) {
    if (!item) return;
    item->SetValue(count);
    m_isDirty = true;
}

void Inventory::ChangeGameItemValue(GameItem* item, int delta) {
    if (!item) return;
    item->SetValue(item->value + delta);
    m_isDirty = true;
}

void Inventory::ChangeGameItemValue(GameItemName::Name name, int delta) { ChangeGameItemValue(ItemOrLog(name), delta); }

void Inventory::SetGameItemTime(GameItemName::Name name, float seconds) { SetGameItemTime(ItemOrLog(name), seconds); }

void Inventory::SetGameItemTime(GameItem* item, float seconds) {
    if (!item) return;
    item->SetTime(seconds);
    m_isDirty = true;
}

void Inventory::ChangeGameItemTime(GameItem* item, float seconds) {
    if (!item) return;
    item->SetTime(item->time + seconds);
    m_isDirty = true;
}

void Inventory::ChangeGameItemTime(GameItemName::Name name, float seconds) {
    ChangeGameItemTime(ItemOrLog(name), seconds);
}

bool Inventory::IsSetup() const { return m_saveData && m_saveData->isSetup; }

void Inventory::MarkIsSetup() {
    EnsureDataIsCreated();
    // A repeated call finds the flag set and does not make the inventory dirty again.
    if (m_saveData->isSetup) return;
    m_saveData->isSetup = true;
    m_isDirty = true;
}

void Inventory::LoadFromFile(const std::string& fileName) {
    m_fileName = Engine::Paths::Combine(DeviceStorageUtil::GetPersistentDataPath(), fileName);
    // Dropped first, so a load that reads nothing ends with fresh default data rather than the
    // previous record.
    m_saveData.reset();
    RecordFile::Read(m_fileName, [this](const std::string& text) {
        auto data = std::make_unique<SaveData>();
        const auto json = RecordJson::ParseText(text);
        // JSON without the record's flag (`null`, a renamed "isSetup") is no inventory: read as one, it would
        // grant the starting items over the real counts. Missing lists are allowed and read as zeros.
        const bool isRecord = json.is_object() && json.contains("isSetup");
        if (!isRecord) throw std::runtime_error("the text is no inventory: " + Engine::JsonRead::Excerpt(json));
        RecordJson::Read(json, *data);
        // Assigned only once the whole record has been read, so a throw on the way leaves no
        // half-filled data behind.
        m_saveData = std::move(data);
    });
    // Must come before the items are filled, which indexes both lists by slot without a range
    // check.
    EnsureDataIsCreated();
    PopulateFromSave();
}

void Inventory::EnsureDataIsCreated() {
    if (!m_saveData) m_saveData = std::make_unique<SaveData>();
    // Short lists are padded at the end: with 5 stored counts, slots 0 to 4 keep theirs and the
    // rest get 0.
    if (m_saveData->dataList.size() < kSlotCount) m_saveData->dataList.resize(kSlotCount, 0);
    if (m_saveData->timeList.size() < kSlotCount) m_saveData->timeList.resize(kSlotCount, 0.0f);
}

void Inventory::PopulateFromSave() {
    for (GameItem* item : m_gameItems) {
        if (!item) continue;
        const int slot = static_cast<int>(item->itemName);
        if (m_saveData->dataList[slot] != item->value) {
            item->SetValue(m_saveData->dataList[slot]);
            m_isDirty = true;
        }
        if (m_saveData->timeList[slot] != item->time) {
            item->SetTime(m_saveData->timeList[slot]);
            m_isDirty = true;
        }
    }
}

bool Inventory::Save() {
    // Having nothing to write counts as success, and so does an inventory that was never given a
    // file name.
    if (!m_isDirty || m_fileName.empty()) return true;
    EnsureDataIsCreated();
    for (GameItem* item : m_gameItems) {
        // A slot without an item keeps what the record already held, so its stored count and time
        // survive the save.
        if (!item) continue;
        const int slot = static_cast<int>(item->itemName);
        m_saveData->dataList[slot] = item->value;
        m_saveData->timeList[slot] = item->time;
    }
    if (!RecordFile::Write(m_fileName, RecordJson::ToText(*m_saveData))) return false;
    m_isDirty = false;
    return true;
}

}  // namespace Morvu
