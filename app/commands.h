#pragma once
// The main window's commands, shared by the menus, the toolbar and the
// context menu.
namespace ampelora {

enum class Command {
    None,
    New,           // SpeedButton8Click
    Open,          // SpeedButton9Click
    Save,          // SpeedButton10Click
    SaveAs,        // A1Click
    Quit,          // q1Click
    Delete,        // N6Click
    Repair,        // N1Click
    Properties,    // N8Click
    Toolbar,       // N32Click
    ComponentBox,  // N33Click
    Calculator,    // SpeedButton13Click
    WebPage,       // SpeedButton15Click
    Mail,          // SpeedButton2Click
    Help,          // H1Click
    About,         // A2Click
    CurrentArrows, // SpeedButton3Click
    Notebook,      // the lab notebook window
    Undo,
    Redo,
    Copy,
    Cut,
    Paste,         // at the mouse when it is over the canvas
    PasteHere,     // the context menu's: where it was opened
    SnapToGrid,
    ZoomIn,        // "放大"
    ZoomOut,       // "缩小"
    ActualSize,    // "实际大小"
    FitWindow,     // "适合窗口"
    FullScreen,    // "全屏"
    ShowParameters,  // "显示参数"
};

}  // namespace ampelora
