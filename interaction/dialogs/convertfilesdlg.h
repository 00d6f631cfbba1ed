#pragma once
// The batch-convert dialog of File > Convert Files: an input and an output format, each chosen
// by file pattern or by originating program on its own tab set, their options, the line end of
// text outputs, and one file or (batch) a whole folder tree converted with a count at the end.

#include "interaction/dialogs/iofilesdlg.h"

#include <functional>
#include <string>

class kvoCheckBtnControl;
class kvoGroupControl;
class kvoTabPgMgrControl;
struct CONVERT_Batch;

// The folder chooser of a batch run: the platform's, or a test's answer when one is installed.
std::function<std::string()>& CONVERT_FolderChooserSlot();
std::string CONVERT_ChooseFolder();

class kvoConvertFilesDlgC : public kvoIOFilesDlgC {
public:
    static constexpr unsigned kInputs = 2, kInputsSoft = 3, kOutputs = 4, kOutputsSoft = 5,
                              kLineEndGroup = 14, kLineEnds = 17, kInputTabs = 19, kOutputTabs = 20,
                              kBatch = 25, kDialogId = 101;

    kvoConvertFilesDlgC(unsigned userValue, unsigned style);
    ~kvoConvertFilesDlgC() override;

    short DispatchEvent(unsigned controlId, kvoEvent& event) override;
    bool AddFilter(kvoFileFilterC* filter, short output) override;
    using kvoIOFilesDlgC::AddFilter;
    void UpdateDisplay(short what) override;
    const char* QryEOLChar(char* buffer, unsigned size) const override;

    // Selects the label in the input (output) list of the tab shown and makes its filter
    // current; false when that list has no such label.
    bool ChooseInput(const char* tagLine);
    bool ChooseOutput(const char* tagLine);
    kvoFileFilterC* Input() const { return m_input; }
    kvoFileFilterC* Output() const { return m_output; }
    // The last run's count and skipped outputs (for the report and tests).
    int Converted() const { return m_converted; }
    const std::vector<std::string>& Skipped() const { return m_skipped; }

private:
    void Shown();
    bool Choose(unsigned formatId, const char* tagLine);
    void ChooseFromList(unsigned listId);
    void TabChanged(unsigned tabsId, kvoEvent& event);
    void SaveSettings();
    bool RunConversion();
    void Report(int converted);
    kvoListControl* List(unsigned id) const;
    FilterList& Filters(unsigned id);
    kvoTextControl* NoOptions(unsigned id) const;
    static short DirectionOf(unsigned id) { return id <= kInputsSoft ? 1 : 0; }

    kvoCheckBtnControl* m_batch = nullptr;
    kvoDropDownControl* m_lineEnds = nullptr;
    kvoGroupControl* m_lineEndGroup = nullptr;
    kvoTextControl* m_noOptions[4] = {};
    kvoFileFilterC* m_input = nullptr;
    kvoFileFilterC* m_output = nullptr;
    FilterList m_lists[4]; // input by format, input by software, output by format, by software
    kvoListControl* m_listCtls[4] = {};
    std::string m_formatCaption, m_softwareCaption;
    kvoTabPgMgrControl* m_inputTabs = nullptr;
    kvoTabPgMgrControl* m_outputTabs = nullptr;
    kvoCtlPage* m_pages[4] = {}; // pages 21, 23, 22, 24 in list order
    int m_converted = 0;
    std::vector<std::string> m_skipped;
};
