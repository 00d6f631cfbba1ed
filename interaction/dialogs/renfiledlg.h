#pragma once
// The "Render to File" dialog: the render mode, the output image or movie type, the image size
// with an optional locked aspect ratio and, by type, the movie texts, the camera, the frames,
// the pan and tilt ranges of an object movie and the sun light. Its callers fill the public
// fields, run it and read them back after OK.

#include "foundation/geometry/pt3d.h"
#include "interaction/ui/dialogc.h"

#include <cstdint>
#include <functional>

class kvoCheckBtnControl;
class kvoDropDownControl;

class kvoRenFileDlgC : public kvoDialog {
public:
    enum : unsigned {
        kRenderMode = 101,
        kImageType = 102,
        kWidth = 103,
        kHeight = 104,
        kForceAspect = 105,
        kGroup = 106,
        kMovieDescLabel = 107,
        kMovieDesc = 108,
        kCopyrightLabel = 109,
        kCopyright = 110,
        kViewAngle = 114,
        kObjectOption = 115,
        kEyeX = 117,
        kEyeY = 119,
        kEyeZ = 121,
        kRefX = 123,
        kRefY = 125,
        kRefZ = 127,
        kFramesLabel = 128,
        kFrames = 129,
        kPanFrames = 133,
        kPanMin = 135,
        kPanMax = 137,
        kPanStart = 139,
        kTiltFrames = 143,
        kTiltMin = 145,
        kTiltMax = 147,
        kTiltStart = 149,
        kUseSunlight = 150,
        kSunSettings = 151,
        kOpenImage = 152,
    };
    // The preset image type (0: none, the type list then offers the seven still types and the
    // panorama) and the creation flags (1 modal).
    kvoRenFileDlgC(unsigned presetType, unsigned flags);
    ~kvoRenFileDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    void SetMovieDesc(const char* text);
    const char* GetMovieDesc(char* buffer, short length);
    void SetMovieCopyright(const char* text);
    const char* GetMovieCopyright(char* buffer, short length);
    // The camera points in the internal unit; held in the display unit.
    void SetCameraEye(const Pt3D& p);
    Pt3D GetCameraEye() const;
    void SetCameraRef(const Pt3D& p);
    Pt3D GetCameraRef() const;

    int32_t RenderMode = 3;
    short ImageType = 20;
    uint32_t ImageWidth = 1024, ImageHeight = 1024;
    // Width / height; positive locked, negative free, 0 unknown (the lock greyed).
    double AspectRatio = 1.0;
    double ViewAngle = 55.0;
    short ObjectMovieOption = 0;
    int32_t Frames = 10;
    unsigned short PanFrames = 32;
    double PanMinAngle = 0, PanMaxAngle = 360, PanStartAngle = 0;
    unsigned short TiltFrames = 19;
    double TiltMinAngle = -90, TiltMaxAngle = 90, TiltStartAngle = 0;
    bool UseSunlight = false;
    short OpenResultedImage = 0;

    // The dialog's height over its base for the chosen type, and its base size.
    short BaseWidth() const { return m_baseWidth; }
    short BaseHeight() const { return m_baseHeight; }
    // The listed entries of the type table (7, or 12 with a preset type).
    static constexpr short kTypes[12] = {19, 20, 21, 22, 23, 12, 28, 29, 39, 40, 41, 65};

private:
    short evtDLG_RenFile(kvoEvent& event);
    short evtDD_RenderMode(kvoEvent& event);
    short evtDD_ImageType(kvoEvent& event);
    short evtES_ImageWidth(kvoEvent& event);
    short evtES_ImageHeight(kvoEvent& event);
    short evtCHK_ForceAspect(kvoEvent& event);
    short evtCamera(unsigned id, kvoEvent& event);
    short evtES_PanTilt(unsigned id, kvoEvent& event);
    short evtCHK_UseSunlight(kvoEvent& event);
    short evtBTN_EditSunlightSettings(kvoEvent& event);
    short evtCHK_OpenResultedImage(kvoEvent& event);
    short evtSYS_OID_OK(kvoEvent& event);

    void _ImgTypeChange(bool force);
    void _SetHeightByAspect(uint32_t width);
    void _SetWidthByAspect(uint32_t height);
    bool _CameraIsValid() const;
    void _VerifyValidDlg();
    short _Listed() const { return m_presetType ? 12 : 7; }

    unsigned m_presetType = 0;
    Pt3D m_eye{0, 0, 0}, m_ref{0, 0, 0};
    kvoDropDownControl* m_modes = nullptr;
    kvoDropDownControl* m_types = nullptr;
    char m_text[65] = {};
    short m_sizeGuard = 0;
    short m_baseWidth = -1, m_baseHeight = -1;
};

// Runs a dialog: its Manage, unless a test answers in its place.
std::function<short(kvoRenFileDlgC&)>& RENFILEDLG_ResponderSlot();
short RENFILEDLG_Run(kvoRenFileDlgC& dialog);

// The render-to-file command's dialog, on the values the command renders with: the render mode
// (-1 the user's own settings), the file type and the size, whose proportions the lock keeps. 1
// after OK with the values chosen, 0 after Cancel with them as they were.
short RENFILEDLG_AskImage(int32_t& mode, short& type, uint32_t& width, uint32_t& height);

// The movie form's values: the render mode (-1 the user's own settings), the frame size with
// the window's proportions (width over height) proposed, the perspective field of view in
// degrees (0 keeps the dialog's own), the frame count and, for the fixed camera, its eye and
// reference points.
struct RENFILEDLG_Movie {
    int32_t mode = -1;
    uint32_t width = 320, height = 240;
    double aspect = 1;
    double fieldOfView = 0;
    int32_t frames = 10;
    Pt3D eye{0, 0, 0}, ref{0, 0, 0};
};
// The animation tools' dialog in its movie form (39 walk, 40 orbit, 41 two paths, 65 fixed
// camera). 1 after OK with the values chosen, 0 after Cancel (or another form) with them as
// they were.
short RENFILEDLG_AskMovie(unsigned short form, RENFILEDLG_Movie& movie);
