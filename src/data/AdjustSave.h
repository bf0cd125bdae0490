#pragma once
// One file of sent-event marks of the attribution tracker: the tokens already sent, as
// {"eventList": [...]} below the data folder.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Morvu {

class AdjustSave {
public:
    /// The marks: `eventList` is their stored form, in the order they were marked; `eventSet` looks them up.
    struct DataSave {
        std::vector<std::string> eventList;
        std::unordered_set<std::string> eventSet;

        /// Rebuilds the set from the list, dropping repeats from the list.
        void OnAfterDeserialize();

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("eventList", self.eventList);
        }
    };

    /// The marks of `fileName` below the data folder, from its ".old" copy when the file is missing or
    /// unreadable; empty marks when neither can be read. The result always carries the path, so that a later Save creates the file.
    static std::unique_ptr<AdjustSave> Load(const std::string& fileName);
    static std::string GetSavedPath(const std::string& fileName);
    const std::string& GetSavePath() const { return m_saveFilePath; }

    bool IsEventMark(const std::string& eventName) const { return m_data.eventSet.contains(eventName); }
    void MarkEvent(const std::string& eventName);
    /// Writes the marks when they changed, keeping the previous file as ".old". The marks stay dirty when
    /// the write fails, so that the next save tries again.
    void Save();

    bool IsDirty() const { return m_dirty; }

private:
    DataSave m_data;
    bool m_dirty = false;
    std::string m_saveFilePath;
};

}  // namespace Morvu
