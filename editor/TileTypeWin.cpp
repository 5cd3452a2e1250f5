/*
 * Shows one tile type of the editor's set in a form with a live preview and writes the edited
 * version back on Apply. ShowTileType copies the stored tile type into workingCopy and fills the
 * controls from it; a user's change runs the other way, through OnControlChanged and ReadControls,
 * into workingCopy and the preview. The set itself changes only in Apply, as one undoable step in
 * the frame's history. The loading flag separates the two directions, so that filling the controls
 * is not taken for an edit. The number of glue rows is fixed at construction from the dimension
 * mode, and the loops over the glue controls depend on it.
 */
#include "TileTypeWin.h"

#include "EditorFrame.h"
#include "EditorIds.h"
#include "QorApp.h"
#include "Questions.h"
#include "ShortText.h"
#include "TileEditor.h"
#include "TilePainter.h"
#include "TileSetChange.h"
#include "WxPicture.h"

#include <wx/clntdata.h>
#include <wx/dcbuffer.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <cerrno>
#include <cstdlib>

namespace {
// The longest name (in bytes) the name field lets the user edit.
constexpr size_t kLongestEditableName = 4096;

const char* const kSideCaptions[6] = {"North:", "East:", "South:", "West:", "Up:", "Down:"};

wxColour ToWx(const QorColour& colour) { return wxColour(colour.red, colour.green, colour.blue); }

// A decimal integer (optional sign, digits only) in range, else 1.
int ParseConcentration(const wxString& text) {
    std::string s = text.utf8_string();
    // A sign moves the first digit to position 1, so an empty text or a lone "-" has no digits
    // left and yields 1. "+12" gives 12, while "1.5" stops at the point and gives 1.
    size_t digits = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    if (digits == s.size()) return 1;
    for (size_t i = digits; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return 1;
    // strtol sets errno on overflow but does not clear it on success, so an old value would look
    // like an error. The separate range test is for platforms whose long is wider than 32 bits:
    // 3000000000 fits there but still yields 1.
    errno = 0;
    long value = std::strtol(s.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return 1;
    return int(value);
}

// The most labels a drop-down list holds (typing still allows any label).
constexpr unsigned kListedLabels = 1000;

// The whole label of a list entry (the entry shows it shortened).
wxString FullLabel(wxComboBox* list, unsigned i) {
    // An entry without attached data has nothing longer to offer, so its shown text is taken as
    // the label.
    auto* data = dynamic_cast<wxStringClientData*>(list->GetClientObject(i));
    return data ? data->GetData() : list->GetString(i);
}

// Compares whole labels, since two long ones may be shortened to the same text. Case is ignored,
// so "Glue" counts as present when "glue" is listed.
bool ListHas(wxComboBox* list, const wxString& text) {
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (FullLabel(list, i).IsSameAs(text, false)) return true;
    return false;
}

// Adds a label to a list while it holds fewer than kListedLabels.
void AppendLabel(wxComboBox* list, const std::string& label) {
    // Past the limit the label is dropped silently; callers need not check first.
    if (list->GetCount() >= kListedLabels) return;
    // The list takes ownership of the client data and deletes it with the entry.
    list->Append(QorShortText(label), new wxStringClientData(wxString::FromUTF8(label)));
}
}  // namespace

QorTileTypeWin::QorTileTypeWin(wxWindow* parent, QorEditorFrame& owner)
    : wxScrolledWindow(parent, ID_TileTypeWin, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxSUNKEN_BORDER | wxTAB_TRAVERSAL, "panel"),
      QorDockableWin(nullptr, ID_EdShowTileTypeWin, &owner),
      frame(owner) {
    // The controls are built for this many sides and never rebuilt, so the window keeps its 2-D or
    // 3-D form for its lifetime.
    glueRows = IsThreeD(owner.App().GetDimensionMode()) ? 6 : 4;
    // wxAutoBufferedPaintDC requires this style. The toolkit then erases nothing by itself, which
    // is why the paint handler clears the whole area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetScrollRate(20, 20);
    // The controls must exist before the calls below fill them, and the event handlers are bound
    // last, so this first filling does not reach OnControlChanged.
    BuildControls();
    RefreshStrengthChoices();
    QorTileTypeSetEx& set = frame.App().EditorTileSet();
    FillList(labelList, set.TileLabels(), std::string());
    for (int side = 0; side < glueRows; ++side) FillList(glueLabels[size_t(side)], set.GlueLabels(), std::string());
    UpdateConcentrationRow();
    // Forced, so that the empty tile type is loaded even if shownIndex already holds -1.
    ShowTileType(-1, true);
    EnableEditing(false);

    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        // Shifts the origin by the scroll position, so the preview moves together with the
        // controls below it.
        DoPrepareDC(dc);
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        PaintPreview(dc, GetClientSize().x);
    });
    auto changed = [this](wxCommandEvent&) { OnControlChanged(); };
    // The editing controls share one id, so a single binding per event type covers the whole form.
    Bind(wxEVT_TEXT, changed, ID_TileTypeControl);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
        // A shortened entry stands for its whole label.
        auto* list = dynamic_cast<wxComboBox*>(event.GetEventObject());
        const int chosen = event.GetSelection();
        if (list && chosen >= 0 && unsigned(chosen) < list->GetCount()) {
            const wxString full = FullLabel(list, unsigned(chosen));
            // ChangeValue raises no text event, so the swap from short to whole label leads to one
            // update, the call below.
            if (full != list->GetValue()) list->ChangeValue(full);
        }
        OnControlChanged();
    }, ID_TileTypeControl);
    Bind(wxEVT_CHOICE, changed, ID_TileTypeControl);
    Bind(wxEVT_RADIOBOX, changed, ID_TileTypeControl);
    Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) { OnControlChanged(); }, ID_TileTypeControl);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseImage(); }, ID_TileTypeImage);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(); }, wxID_APPLY);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CancelEdits(); }, wxID_CANCEL);
}

void QorTileTypeWin::BuildControls() {
    const int id = ID_TileTypeControl;
    topSizer = new wxBoxSizer(wxVERTICAL);
    // The preview takes the top of the window (its height and a margin).
    topSizer->AddSpacer(glueRows == 6 ? netSize.y + 50 : 150);

    auto* form = new wxFlexGridSizer(2, 6, 6);
    form->AddGrowableCol(1);
    form->Add(new wxStaticText(this, wxID_ANY, "Name: "), 0, wxALIGN_CENTER_VERTICAL);
    nameField = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(130, -1));
    form->Add(nameField, 1, wxEXPAND);
    form->Add(new wxStaticText(this, wxID_ANY, "Label: "), 0, wxALIGN_CENTER_VERTICAL);
    labelList = new wxComboBox(this, id, wxEmptyString, wxDefaultPosition, wxSize(130, -1));
    form->Add(labelList, 1, wxEXPAND);
    topSizer->Add(form, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* glues = new wxFlexGridSizer(3, 10, 10);
    glues->AddGrowableCol(2);
    glues->Add(new wxStaticText(this, wxID_ANY, " Side"));
    glues->Add(new wxStaticText(this, wxID_ANY, "Strength"));
    glues->Add(new wxStaticText(this, wxID_ANY, "   Label"));
    for (int side = 0; side < glueRows; ++side) {
        glues->Add(new wxStaticText(this, wxID_ANY, kSideCaptions[side]), 0, wxALIGN_CENTER_VERTICAL);
        // Only the first glueRows entries of strengths and glueLabels are created, so a loop over
        // these controls must stop at glueRows, not at six.
        strengths[size_t(side)] = new QorStrengthField(this, id);
        glues->Add(strengths[size_t(side)], 0, wxALIGN_CENTER_VERTICAL);
        glueLabels[size_t(side)] = new wxComboBox(this, id, wxEmptyString, wxDefaultPosition, wxSize(110, -1));
        glues->Add(glueLabels[size_t(side)], 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    }
    topSizer->Add(glues, 0, wxEXPAND | wxALL, 10);

    auto* concentration = new wxBoxSizer(wxHORIZONTAL);
    concentrationLabel = new wxStaticText(this, wxID_ANY, "Concentration: ");
    concentrationField = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(80, -1));
    concentration->Add(concentrationLabel, 0, wxALIGN_CENTER_VERTICAL);
    concentration->Add(concentrationField, 1);
    topSizer->Add(concentration, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    // Index 1 means custom in all three radio boxes; ShowColour, ShowTileType and ReadControls
    // rely on this order.
    const wxString choices[2] = {"Default", "Custom"};
    // The radio box and picker are passed as references to pointers, so the lambda stores the new
    // controls in the members handed to it.
    auto colourRow = [&](const wxString& title, wxRadioBox*& radio, wxColourPickerCtrl*& picker) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        radio = new wxRadioBox(this, id, title, wxDefaultPosition, wxDefaultSize, 2, choices, 2, wxRA_SPECIFY_COLS);
        picker = new wxColourPickerCtrl(this, id);
        row->Add(radio, 0);
        row->Add(picker, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
        topSizer->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    };
    colourRow("Tile Color", tileColourRadio, tileColourPicker);
    colourRow("Text Color", textColourRadio, textColourPicker);
    auto* display = new wxBoxSizer(wxHORIZONTAL);
    displayRadio = new wxRadioBox(this, id, "Display", wxDefaultPosition, wxDefaultSize, 2, choices, 2,
                                  wxRA_SPECIFY_COLS);
    imageButton = new wxButton(this, ID_TileTypeImage, "Image...");
    display->Add(displayRadio, 0);
    display->Add(imageButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    topSizer->Add(display, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_APPLY, "Apply"), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    topSizer->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizer(topSizer);
    FitPane();
}

// Needed whenever a control is shown, hidden or changes size: the sizer places the controls first,
// then the scrolled area is fitted to them.
void QorTileTypeWin::FitPane() {
    Layout();
    FitInside();
    Refresh();
}

// ---- Showing a tile type -------------------------------------------------------------

void QorTileTypeWin::FillList(wxComboBox* list, const std::vector<std::string>& labels, const std::string& current) {
    list->Clear();
    // With the enhancements on, the list offers the set's labels up to the limit; otherwise it
    // holds just the label of the tile type shown.
    if (frame.App().Context().enhancementsEnabled == 1) {
        for (const std::string& label : labels) {
            if (list->GetCount() >= kListedLabels) break;
            AppendLabel(list, label);
        }
    } else {
        AppendLabel(list, current);
    }
    // The text is set after the entries, so the current label shows even when the limit kept it
    // out of the list.
    list->ChangeValue(wxString::FromUTF8(current));
}

void QorTileTypeWin::ShowColour(wxRadioBox* radio, wxColourPickerCtrl* picker, const QorColour& colour) {
    radio->SetSelection(colour.IsSet() ? 1 : 0);
    picker->Enable(colour.IsSet());
    // An unset colour shows the button face colour as a placeholder. ReadControls ignores it while
    // the radio says default, but switching to custom starts from it until another colour is
    // picked.
    picker->SetColour(colour.IsSet() ? ToWx(colour) : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

void QorTileTypeWin::ShowTileType(int index, bool force) {
    // Showing the same tile type again would discard unapplied edits, so it happens only when
    // forced, as Apply and CancelEdits do.
    if (index == shownIndex && !force) return;
    shownIndex = index;
    // An update arriving while the controls are half filled would replace workingCopy, which t
    // refers to, with a mixture of the old and new tile type.
    loading = true;
    QorTileTypeSetEx& set = frame.App().EditorTileSet();
    // A negative index shows an empty tile type. Other indices are not checked here, so the caller
    // must pass one below the set's count.
    workingCopy = index < 0 ? EmptyTileType() : set.TileTypeAt(size_t(index));
    const QorTileType& t = *workingCopy;
    const bool aids = frame.App().Context().enhancementsEnabled == 1;
    if (!aids) {
        // The field is at least wide enough for ten letters; a longer name widens it by its
        // measured, shortened text.
        wxString sizing = t.name.size() < 10 ? wxString("abcdefghij") : QorShortText(t.name);
        nameField->SetMinSize(wxSize(nameField->GetTextExtent(sizing).x + 10, -1));
    }
    // A name too long to edit in the field is shown shortened and cannot be
    // edited; it stays as it is.
    longName = t.name.size() > kLongestEditableName ? t.name : std::string();
    // An empty longName means the field holds the real name. ReadControls and Apply test the same
    // thing before they trust the field's text, which for a long name is only the shortened form.
    nameField->ChangeValue(longName.empty() ? wxString::FromUTF8(t.name) : QorShortText(t.name));
    nameField->SetEditable(longName.empty());
    if (!aids) FillList(labelList, {}, t.label);
    labelList->ChangeValue(wxString::FromUTF8(t.label));
    for (int side = 0; side < glueRows; ++side) {
        const Glue& glue = t.glues[size_t(side)];
        strengths[size_t(side)]->SetStrength(glue.strength);
        if (!aids) FillList(glueLabels[size_t(side)], {}, glue.label);
        glueLabels[size_t(side)]->ChangeValue(wxString::FromUTF8(glue.label));
    }
    concentrationField->ChangeValue(wxString::Format("%d", t.concentration));
    ShowColour(tileColourRadio, tileColourPicker, t.tileColour);
    ShowColour(textColourRadio, textColourPicker, t.textColour);
    // The picture stays with the tile type until the user changes it.
    imagePath = wxString::FromUTF8(t.imageFileName);
    imagePicture = t.image;
    // A file name is what marks a tile type as drawn from a picture. This part must follow
    // ShowColour, which may have just enabled the pickers that a picture disables.
    bool image = !t.imageFileName.empty();
    displayRadio->SetSelection(image ? 1 : 0);
    for (wxWindow* window : {static_cast<wxWindow*>(tileColourRadio), static_cast<wxWindow*>(textColourRadio)})
        window->Enable(!image);
    if (image) {
        tileColourPicker->Disable();
        textColourPicker->Disable();
    }
    imageButton->Enable(image);
    loading = false;
    FitPane();
}

// Covers the name, labels, strengths and concentration. The colour and display controls follow the
// radio boxes instead.
void QorTileTypeWin::EnableEditing(bool flag) {
    nameField->Enable(flag);
    labelList->Enable(flag);
    concentrationField->Enable(flag);
    for (int side = 0; side < glueRows; ++side) {
        strengths[size_t(side)]->Enable(flag);
        glueLabels[size_t(side)]->Enable(flag);
    }
}

void QorTileTypeWin::RefreshStrengthChoices() {
    // The choices reach at least 2 and grow with the highest temperature or glue strength found.
    // With temperature 2 and a glue of strength 5 in the set they run from 0 to 5.
    int maximum = 2;
    QorApp& app = frame.App();
    if (app.HasTileSpace()) {
        // Held only while the temperature and its program are read from the tile space; the scan
        // of the set below runs without it.
        std::lock_guard<QorSpaceMutex> lock(app.SpaceMutex());
        maximum = app.TileSpace().Temperature();
        for (int32_t value : app.TileSpace().TemperatureProgram()) maximum = std::max(maximum, int(value));
    }
    const QorTileTypeSetEx& set = app.EditorTileSet();
    for (unsigned i = 0; i < set.TileTypeCount(); ++i) {
        const QorTileType& t = set.TileTypeAt(i);
        for (int side = 0; side < (IsThreeD(t.dimension) ? 6 : 4); ++side)
            maximum = std::max(maximum, int(t.glues[size_t(side)].strength));
    }
    strengthChoices.clear();
    // Above the largest choice the list stays empty, and the field is told the maximum alone.
    if (maximum <= QorStrengthField::kLargestChoice)
        for (int k = 0; k <= maximum; ++k) strengthChoices.Add(wxString::Format("%d", k));
    const bool wasChoice = strengths[0]->IsChoice();
    for (int side = 0; side < glueRows; ++side) {
        QorStrengthField* field = strengths[size_t(side)];
        field->SetChoices(maximum, strengthChoices);
        // Changing the choices can lose the selection, so the strength is set again from
        // workingCopy, which holds unapplied edits too.
        field->SetStrength(workingCopy ? workingCopy->glues[size_t(side)].strength : 0);
    }
    // A choice and a number field differ in size.
    if (strengths[0]->IsChoice() != wasChoice) FitPane();
}

void QorTileTypeWin::RefreshLists() {
    QorApp& app = frame.App();
    // With the enhancements off, the lists hold only the shown tile type's labels, so changes in
    // the set do not concern them.
    if (app.Context().enhancementsEnabled != 1) return;
    const QorTileTypeSetEx& set = app.EditorTileSet();
    // The earlier value is restored at the end instead of false, so a call made during another
    // loading phase does not end that phase early.
    bool wasLoading = loading;
    loading = true;
    // The current text comes from workingCopy rather than the set, so a label typed but not yet
    // applied survives the refill.
    FillList(labelList, set.TileLabels(), workingCopy ? workingCopy->label : std::string());
    RefreshStrengthChoices();
    for (int side = 0; side < glueRows; ++side)
        FillList(glueLabels[size_t(side)], set.GlueLabels(),
                 workingCopy ? workingCopy->glues[size_t(side)].label : std::string());
    loading = wasLoading;
    FitPane();
}

// Hiding the row does not clear the field. ReadControls still reads it, so an edit made with the
// row hidden keeps the concentration.
void QorTileTypeWin::UpdateConcentrationRow() {
    bool show = frame.App().Context().concentrationMode == 1;
    concentrationLabel->Show(show);
    concentrationField->Show(show);
    FitPane();
}

// ---- Editing ---------------------------------------------------------------------------

QorTileType QorTileTypeWin::ReadControls() {
    // Built from scratch, so whatever is not set below stays at its default, and Apply stores the
    // result in place of the old tile type. A new property of tile types has to be read here as
    // well.
    QorTileType t(QorDimension::Two);
    t.name = longName.empty() ? nameField->GetValue().utf8_string() : longName;
    t.label = labelList->GetValue().utf8_string();
    for (int side = 0; side < glueRows; ++side) {
        Glue& glue = t.glues[size_t(side)];
        // An unreadable strength keeps the one before (Apply refuses it).
        glue.strength = strengths[size_t(side)]->GetStrength().value_or(
            workingCopy ? workingCopy->glues[size_t(side)].strength : 0);
        glue.label = glueLabels[size_t(side)]->GetValue().utf8_string();
        // Only a positive strength on Up or Down makes the tile type three-dimensional; a label
        // alone on those sides leaves it 2-D. A window with four rows has neither side.
        if (side >= Up && glue.strength > 0) t.dimension = QorDimension::Three;
    }
    // Reading a colour also switches its picker on or off to match the radio box, so this method
    // updates the form as well as reading it.
    auto readColour = [](wxRadioBox* radio, wxColourPickerCtrl* picker) {
        bool custom = radio->GetSelection() == 1;
        picker->Enable(custom);
        wxColour colour = picker->GetColour();
        return custom ? QorColour::Rgb(colour.Red(), colour.Green(), colour.Blue()) : QorColour();
    };
    t.tileColour = readColour(tileColourRadio, tileColourPicker);
    t.textColour = readColour(textColourRadio, textColourPicker);
    bool image = displayRadio->GetSelection() == 1;
    // With the default display, the file name and picture stay empty in the result, but imagePath
    // and imagePicture keep theirs, so switching back before another load finds the picture again.
    // The pickers are disabled after readColour because that may have enabled them.
    if (image) {
        t.imageFileName = imagePath.utf8_string();
        t.image = imagePicture;
        tileColourPicker->Disable();
        textColourPicker->Disable();
    }
    tileColourRadio->Enable(!image);
    textColourRadio->Enable(!image);
    imageButton->Enable(image);
    t.concentration = ParseConcentration(concentrationField->GetValue());
    return t;
}

void QorTileTypeWin::OnControlChanged() {
    // Skips events caused by the window filling its own controls.
    if (loading) return;
    workingCopy = ReadControls();
    workingCopy->InvalidatePaintCache();
    Refresh();
}

void QorTileTypeWin::ChooseImage() {
    wxString file = workingCopy ? wxString::FromUTF8(workingCopy->imageFileName) : wxString();
    wxString path = Questions().ChooseFile(this, "Choose an image file...", wxEmptyString, file,
                                           "BMP files (*.bmp)|*.bmp|GIF files (*.gif)|*.gif", wxFD_OPEN);
    // Cancelling leaves the current picture untouched.
    if (path.empty()) return;
    wxImage image;
    wxLogNull quiet;  // an unreadable picture only empties the path
    if (wxFileExists(path) && image.LoadFile(path)) {
        imagePath = path;
        imagePicture = std::make_shared<QorWxPicture>(image);
    } else {
        imagePath.clear();
        imagePicture.reset();
    }
    // Choosing a picture changes no control and so raises no change event; the working copy has to
    // be rebuilt here.
    workingCopy = ReadControls();
    workingCopy->InvalidatePaintCache();
    Refresh();
}

void QorTileTypeWin::Apply() {
    QorTileTypeSetEx& set = frame.App().EditorTileSet();
    // Without a shown tile type, or with an index the set no longer has, there is nothing to
    // replace.
    if (!workingCopy || shownIndex < 0 || unsigned(shownIndex) >= set.TileTypeCount()) return;
    wxString name = longName.empty() ? nameField->GetValue() : wxString::FromUTF8(longName);
    if (name.empty()) {
        // A tile type without a name would be dropped when the set is read again.
        QorMessageBox("A tile type needs a name.  Please enter a unique name.", "Invalid tile name",
                      wxOK | wxICON_ERROR, this);
        return;
    }
    for (int side = 0; side < glueRows; ++side) {
        // ReadControls would quietly fall back to the previous strength, so an unreadable one has
        // to be refused before it is called.
        if (strengths[size_t(side)]->GetStrength()) continue;
        QorMessageBox(wxString::Format("The %s glue's strength is not a whole number.  Please enter one.",
                                       wxString(kSideCaptions[side]).BeforeLast(':')),
                      "Invalid strength", wxOK | wxICON_ERROR, this);
        return;
    }
    const QorTileType& stored = set.TileTypeAt(size_t(shownIndex));
    // The tile type may keep its own name; only a changed name is looked up, and -1 means that it
    // is free.
    if (name.utf8_string() != stored.name && set.IndexOfName(name.utf8_string()) != -1) {
        QorMessageBox(
            wxString::Format("A tile with the name '%s' already exists.  Please enter a unique name.", name),
            "Invalid tile name", wxOK | wxICON_ERROR, this);
        return;
    }
    workingCopy = ReadControls();
    QorTileSetChange change;
    // The old version is copied into the change, which undo needs. Both entries use the same
    // position, so the order and size of the set stay the same and shownIndex remains valid.
    change.removed.push_back({size_t(shownIndex), stored});
    change.inserted.push_back({size_t(shownIndex), *workingCopy});
    frame.History().Perform(std::move(change), "Apply");

    // Fetched again because performing the change rebuilds the set, after which the reference
    // called stored must not be used.
    const QorTileType& applied = set.TileTypeAt(size_t(shownIndex));
    // This is a warning only: the edit is already in the set and stays there.
    if (const QorTileType* twin = set.FindEquivalent(applied))
        QorMessageBox(wxString::Format("The tile type named '%s' is functionally equivalent to the tiletype\nyou "
                                       "specified (i.e. it has the same glues and strengths for every side).\n"
                                       "Therefore, this tiletype will not be used unless changed.",
                                       QorShortText(twin->name)),
                      "Equivalent tiletype already exists", wxOK | wxICON_WARNING, this);
    if (!ListHas(labelList, wxString::FromUTF8(applied.label))) AppendLabel(labelList, applied.label);
    for (int side = 0; side < glueRows; ++side) {
        const std::string& glueLabel = applied.glues[size_t(side)].label;
        if (ListHas(glueLabels[size_t(side)], wxString::FromUTF8(glueLabel))) continue;
        // A glue label new to one side is offered on all sides. When a later side uses the same
        // label, ListHas finds it there and no second entry is added.
        for (int k = 0; k < glueRows; ++k) AppendLabel(glueLabels[size_t(k)], glueLabel);
    }
    applied.InvalidatePaintCache();
    // Equivalence marks of other cells may change too.
    if (QorTileEditor* grid = frame.TileEditor()) grid->Refresh();
    // Reloads from the set with force, since the index has not changed, so the form shows what was
    // really stored.
    ShowTileType(shownIndex, true);
}

void QorTileTypeWin::CancelEdits() {
    if (!workingCopy) return;
    // Copies the stored version over the edits. Changes already applied are not affected; they
    // belong to the history.
    ShowTileType(shownIndex, true);
}

// ---- Preview ------------------------------------------------------------------------------

void QorTileTypeWin::PaintPreview(wxDC& dc, int clientWidth) {
    const bool net = glueRows == 6;
    // The 120-pixel box is centred: a width of 300 puts it at 90, leaving 90 on either side. A net
    // or a narrow window uses a fixed left edge of 15.
    int x0 = net || clientWidth < 120 ? 15 : clientWidth / 2 - 60;
    wxColour background = frame.App().Context().BackgroundColour();
    dc.SetBrush(wxBrush(background));
    dc.SetPen(wxPen(background));
    dc.DrawRectangle(x0, 10, net ? 200 : 120, net ? 260 : 120);
    // The background box above is drawn even when there is no tile type to show. Drawing the
    // working copy, not the stored one, is what makes unapplied edits visible.
    if (!workingCopy) return;
    if (net)
        DrawTileNet(*workingCopy, &dc, x0 + 10, 20, netSize.x, netSize.y);
    else
        DrawTile(*workingCopy, &dc, x0 + 10, 20, TileUnitSize, 15);
}
