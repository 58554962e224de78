/*
 * Maps a command identifier to its status-bar prompt and tooltip. Every text is a string literal
 * with static storage, so the returned pointers stay valid for the whole run and need no freeing.
 * The switch covers the named commands. After it, a block of sixteen recent-file identifiers
 * shares one prompt with no tooltip. Any other identifier gets two empty strings rather than null
 * pointers.
 */
#include "desktop/resources/command_strings.h"

#include "desktop/resources/command_ids.h"

// Each case returns a brace-initialised CommandPrompt, prompt first and tooltip second. Because
// every case returns, none reaches the recent-file range test below the switch.
CommandPrompt PromptFor(int commandId) {
    switch (commandId) {
        case ID_FILE_NEW:
            return {"Create a new document", "New"};
        case ID_FILE_OPEN:
            return {"Open an existing document", "Open"};
        case ID_FILE_SAVE:
            return {"Save the active document", "Save"};
        case ID_FILE_SAVE_AS:
            return {"Save the active document with a new name", "Save As"};
        case ID_EXPORT_SHADER:
            return {"Export the particle system to a Q3A shader", "Export Shader"};
        case ID_EXPORT_PREFAB:
            return {"Export the particle system to a Radiant Prefab", "Export prefab"};
        case ID_EXPORT_INTO_MAP:
            // Adjacent string literals are joined by the compiler into one prompt, so splitting
            // them across lines changes nothing in the text.
            return {
                "Put the effect's brushes into a map file, in place of the ones it put there "
                "before",
                "Into Map"};
        case ID_GAME_TEST_IN_GAME:
            return {
                "Start the game on a room holding the effect, standing where the preview's "
                "camera is",
                "Test in Game"};
        case ID_EDIT_COPY_BRUSHES:
            return {
                "Copy the effect's brushes to the clipboard as one group, to paste into a map "
                "editor",
                "Copy Brushes"};
        case ID_EXPORT_PICTURE:
            return {"Export the preview at this moment to a PNG picture", "Export Picture"};
        case ID_EXPORT_ANIMATION:
            return {"Export the preview's motion to an animated WebP or numbered PNG pictures",
                    "Export Animation"};
        case ID_EDIT_KEEP_ARRANGEMENT:
            return {
                "Keep this arrangement of particles with the effect: every opening, picture "
                "and export draws these particles",
                "Keep Particle Arrangement"};
        case ID_EDIT_COPY_LAYER:
            return {
                "Copy the chosen layer to the clipboard, to paste it into this or another "
                "effect",
                "Copy Layer"};
        case ID_EDIT_PASTE_LAYER:
            return {"Paste the layer on the clipboard after the chosen layer", "Paste Layer"};
        case ID_FILE_SAVE_AS_TEMPLATE:
            return {"Save the effect among your own templates in the gallery", "Save as Template"};
        case ID_EDIT_NEW_ARRANGEMENT:
            return {"Draw a new arrangement of particles with the same settings",
                    "New Arrangement"};
        case ID_VIEW_PLAYBACK_BAR:
            return {"Show or hide the playback toolbar", "Toggle Playback Bar"};
        case ID_PLAY_PAUSE:
            return {"Run or hold the preview's clock", "Play/Pause"};
        case ID_PLAY_RESTART:
            return {"Set the preview's clock back to 0", "Restart"};
        case ID_PLAY_STEP_BACK:
            // The 20 ms in these two prompts is text only. Nothing here sets the step length, so a
            // change to the step made elsewhere would leave these prompts stale.
            return {"Hold the clock and move it one frame (20 ms) back", "Step Back"};
        case ID_PLAY_STEP_FORWARD:
            return {"Hold the clock and move it one frame (20 ms) forward", "Step Forward"};
        case ID_PLAY_SLOWER:
            return {"Run the preview's clock slower", "Slower"};
        case ID_PLAY_FASTER:
            return {"Run the preview's clock faster", "Faster"};
        case ID_APP_EXIT:
            return {"Quit the application; prompts to save documents", "Exit"};
        case ID_EDIT_PROPERTIES:
            return {"Edit the properties for this particle system", "Properties"};
        case ID_EDIT_PREFERENCES:
            return {
                "Choose the game folder the textures come from, and the particle budget of a map",
                "Preferences"};
        case ID_VIEW_GAME_VIEW:
            return {"Show each particle as the game draws it, or as an outline", "Game View"};
        case ID_VIEW_EFFECT_PANEL:
            return {"Show or hide the panel that edits every parameter of the effect live",
                    "Effect Panel"};
        case ID_EDIT_CHOOSE_TEXTURE:
            return {"Choose the particles' texture from the images of the game folder",
                    "Choose Texture"};
        case ID_VIEW_GAME_CHECK:
            return {
                "List what the game will make of the effect: its limits, its cost, its "
                "texture and blend",
                "Game Check"};
        case ID_VIEW_DETAIL_FULL:
            // The r_picmip numbers quoted in these three prompts are the same 0 to 2 range that
            // Settings::TextureDetail keeps.
            return {"Draw the texture at full detail (r_picmip 0)", "Full Texture Detail"};
        case ID_VIEW_DETAIL_REDUCED:
            return {
                "Draw the texture as players at the game's default detail see it "
                "(r_picmip 1)",
                "Reduced Texture Detail"};
        case ID_VIEW_DETAIL_LOW:
            return {"Draw the texture as players at low detail see it (r_picmip 2)",
                    "Low Texture Detail"};
        case ID_VIEW_TOOLBAR:
            return {"Show or hide the toolbar", "Toggle ToolBar"};
        case ID_VIEW_STATUS_BAR:
            return {"Show or hide the status bar", "Toggle StatusBar"};
        case ID_WINDOW_SPLIT:
            return {"Split the active window into panes", "Split"};
        case ID_FILE_NEW_FROM_TEMPLATE:
            return {"Start a new effect from a ready one: fire, smoke, sparks, rain...",
                    "New from Template"};
        case ID_VIEW_FRAME_EFFECT:
            return {"Move the camera so that the whole effect fits the preview", "Frame Effect"};
        case ID_HELP_QUICK_START:
            return {"Show the steps from a new effect to a compiled map", "Quick Start"};
        case ID_HELP_SHORTCUTS:
            return {"List every key of the editor", "Keyboard Shortcuts"};
        case ID_HELP_USER_GUIDE:
            return {"Open the user guide with the desktop's web browser", "User Guide"};
        case ID_HELP_MANUAL_PAGE:
            return {"Open the manual page of the program and its command line", "Manual Page"};
        case ID_APP_ABOUT:
            return {"Display program information, version number and copyright", "About"};
        // Identifiers without a case leave the switch instead of returning, so the recent-file
        // range can still be tested.
        default:
            break;
    }
    // Sixteen consecutive identifiers from ID_FILE_MRU_FILE1 on count as recent-file entries, a
    // wider range than the four RecentFileList keeps. For example, FILE1 + 3 gets the prompt, but
    // FILE1 + 16 falls through to the empty pair.
    if (commandId >= ID_FILE_MRU_FILE1 && commandId < ID_FILE_MRU_FILE1 + 16)
        return {"Open this document", ""};
    // Unknown identifiers, negative ones included, get empty strings, not null pointers, so
    // callers may print either field without a check.
    return {"", ""};
}
