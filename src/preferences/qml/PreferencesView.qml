// The preferences form: the application's header and six cards in one scrolling column. Every
// control edits its setting at once; there is no save step. Tab walks the controls from the top
// down, and the column scrolls to keep the focused control in view.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Fusion
import "../views"

Pane {
    id: form
    objectName: "preferencesForm"
    // Whether the reset confirmation is showing.
    property bool showResetConfirm: false
    readonly property color textColor: system.windowText
    readonly property color secondaryColor: Qt.rgba(textColor.r, textColor.g, textColor.b, 0.6)
    readonly property int margin: 22

    implicitWidth: 480
    implicitHeight: 560
    padding: 0
    font.pixelSize: preferences.textStyles.body.pointSize

    SystemPalette { id: system }

    // Brings a control that takes the keyboard into view.
    function reveal(item) {
        if (!item || item === scroller) return
        for (let at = item; at !== column; at = at.parent) {
            if (!at) return
        }
        const top = item.mapToItem(column, 0, 0).y + column.y - 12
        const bottom = top + item.height + 24
        if (top < scroller.contentY) scroller.contentY = Math.max(0, top)
        else if (bottom > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(bottom - scroller.height, scroller.contentHeight - scroller.height)
    }
    Connections {
        target: form.Window.window
        function onActiveFocusItemChanged() { form.reveal(form.Window.activeFocusItem) }
    }

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * form.margin
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { id: scrollBar; policy: ScrollBar.AlwaysOn }

        ColumnLayout {
            id: column
            x: form.margin
            y: form.margin
            width: scroller.width - 2 * form.margin - scrollBar.width
            spacing: 18

            // --- header ---
            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                Image {
                    objectName: "applicationIcon"
                    Layout.preferredWidth: 48
                    Layout.preferredHeight: 48
                    sourceSize: Qt.size(96, 96)
                    source: preferences.applicationIcon
                    fillMode: Image.PreserveAspectFit
                    Accessible.ignored: true
                }
                ColumnLayout {
                    spacing: 2
                    Text {
                        text: "Brimvale"
                        color: form.textColor
                        font.pixelSize: preferences.textStyles.title2.pointSize
                        font.bold: true
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        text: qsTr("Notch controls at the top of your screen")
                        color: form.secondaryColor
                        font.pixelSize: preferences.textStyles.callout.pointSize
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                Item { Layout.fillWidth: true }
            }

            // --- General ---
            SettingsCard {
                title: "General"
                systemImage: "gearshape"
                FormSwitch {
                    text: qsTr("Launch at login")
                    checked: preferences.launchAtLogin
                    onToggled: (on) => preferences.launchAtLogin = on
                }
                FormDivider {}
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Music players are controlled over MPRIS. Camera access enables the mirror.")
                        wrapMode: Text.WordWrap
                        color: form.secondaryColor
                        font.pixelSize: preferences.textStyles.caption.pointSize
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    FormButton {
                        objectName: "openPrivacySettings"
                        text: qsTr("Open Privacy Settings")
                        visible: preferences.privacySettingsAvailable
                        onClicked: preferences.openPrivacySettings()
                    }
                }
            }

            // --- Behavior ---
            SettingsCard {
                title: "Behavior"
                systemImage: "hand.tap"
                FormSwitch {
                    text: qsTr("Expand when hovering the notch")
                    checked: preferences.expandOnHover
                    onToggled: (on) => preferences.expandOnHover = on
                }
                FormDivider {}
                SliderBlock {
                    objectName: "hoverTriggerSize"
                    label: qsTr("Hover trigger size")
                    valueText: preferences.hoverTriggerSizeText
                    range: preferences.hoverTriggerSizeRange
                    value: preferences.hoverTriggerSize
                    sliderEnabled: preferences.hoverTriggerSizeEnabled
                    onMoved: (value) => preferences.moveHoverTriggerSize(value)
                }
                FormDivider {}
                SliderBlock {
                    objectName: "autoCollapseDelay"
                    label: qsTr("Auto-collapse delay")
                    valueText: preferences.autoCollapseDelayText
                    range: preferences.autoCollapseDelayRange
                    value: preferences.autoCollapseDelay
                    onMoved: (value) => preferences.moveAutoCollapseDelay(value)
                }
                FormDivider {}
                FormSwitch {
                    text: qsTr("Pop up when volume or track changes")
                    checked: preferences.enableMediaHUD
                    onToggled: (on) => preferences.enableMediaHUD = on
                }
                SliderBlock {
                    objectName: "hudDuration"
                    label: qsTr("Pop-up duration")
                    valueText: preferences.hudDurationText
                    range: preferences.hudDurationRange
                    value: preferences.hudDuration
                    sliderEnabled: preferences.hudDurationEnabled
                    onMoved: (value) => preferences.moveHudDuration(value)
                }
            }

            // --- Appearance ---
            SettingsCard {
                title: "Appearance"
                systemImage: "paintbrush"
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        text: qsTr("Accent color")
                        color: form.textColor
                        font.pixelSize: preferences.textStyles.subheadline.pointSize
                        font.weight: Font.Medium
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        // Room for the selection ring, which reaches 4 points beyond a swatch.
                        Layout.leftMargin: 4
                        spacing: 12
                        Repeater {
                            model: preferences.themes
                            AccentSwatch {
                                objectName: "swatch_" + modelData.name
                                label: modelData.label
                                swatchColor: modelData.color
                                selected: preferences.selectedTheme === modelData.name
                                onChosen: preferences.chooseTheme(modelData.name)
                            }
                        }
                        Item { Layout.fillWidth: true }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 4
                        spacing: 10
                        AccentColorWell {
                            objectName: "customColorWell"
                            Layout.preferredWidth: 26
                            Layout.preferredHeight: 26
                            color: preferences.customColor
                            isActive: preferences.useCustomAccent
                            onPicked: (color) => preferences.pickCustomColor(color)
                        }
                        ColumnLayout {
                            spacing: 1
                            Text {
                                text: qsTr("Custom color")
                                color: form.textColor
                                font.pixelSize: preferences.textStyles.callout.pointSize
                            }
                            Text {
                                objectName: "customColorCode"
                                text: preferences.customColorCode
                                color: form.secondaryColor
                                font.family: "monospace"
                                font.pixelSize: 11
                                font.weight: Font.Medium
                                Accessible.role: Accessible.StaticText
                                Accessible.name: "Custom color code"
                                Accessible.description: text
                            }
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
                FormDivider {}
                FormSwitch {
                    text: qsTr("Show compact player in the notch")
                    checked: preferences.showCompactMedia
                    onToggled: (on) => preferences.showCompactMedia = on
                }
                FormSwitch {
                    objectName: "keepPlayerWhilePaused"
                    text: qsTr("Keep compact player visible when paused")
                    enabled: preferences.keepPlayerWhilePausedEnabled
                    checked: preferences.keepPlayerWhilePaused
                    onToggled: (on) => preferences.keepPlayerWhilePaused = on
                }
                FormSwitch {
                    objectName: "showEqualizer"
                    text: qsTr("Show equalizer bars")
                    enabled: preferences.showEqualizerEnabled
                    checked: preferences.showEqualizer
                    onToggled: (on) => preferences.showEqualizer = on
                }
            }

            // --- Tabs ---
            SettingsCard {
                title: "Tabs"
                systemImage: "square.grid.2x2"
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    SymbolIcon { symbol: "music.note"; size: 15; color: form.textColor }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Media")
                        color: form.textColor
                        font.pixelSize: preferences.textStyles.body.pointSize
                    }
                    Text {
                        text: qsTr("Always on")
                        color: form.secondaryColor
                        font.pixelSize: preferences.textStyles.caption.pointSize
                        Accessible.role: Accessible.StaticText
                        Accessible.name: "Media"
                        Accessible.description: text
                    }
                }
                FormDivider {}
                FormSwitch {
                    text: qsTr("Calendar")
                    systemImage: "calendar"
                    checked: preferences.showCalendarTab
                    onToggled: (on) => preferences.showCalendarTab = on
                }
                FormSwitch {
                    text: qsTr("Mirror")
                    systemImage: "person.crop.square"
                    checked: preferences.showMirrorTab
                    onToggled: (on) => preferences.showMirrorTab = on
                }
                FormSwitch {
                    text: qsTr("Temporary Shelf")
                    systemImage: "tray.full"
                    checked: preferences.showShelfTab
                    onToggled: (on) => preferences.showShelfTab = on
                }
                FormSwitch {
                    text: qsTr("Quick Notes")
                    systemImage: "note.text"
                    checked: preferences.showNotesTab
                    onToggled: (on) => preferences.showNotesTab = on
                }
                FormDivider {}
                FormSwitch {
                    objectName: "mirrorFlip"
                    text: qsTr("Flip mirror preview")
                    systemImage: "arrow.left.arrow.right"
                    enabled: preferences.mirrorFlipEnabled
                    checked: preferences.mirrorFlip
                    onToggled: (on) => preferences.mirrorFlip = on
                }
            }

            // --- Clipboard ---
            SettingsCard {
                title: "Clipboard"
                systemImage: "doc.on.clipboard"
                FormSwitch {
                    text: qsTr("Enable clipboard history")
                    checked: preferences.clipboardEnabled
                    onToggled: (on) => preferences.clipboardEnabled = on
                }
                Text {
                    objectName: "clipboardUnavailable"
                    Layout.fillWidth: true
                    visible: !preferences.clipboardHistoryAvailable
                    text: qsTr("Clipboard history cannot work in this session: the compositor does not let Brimvale see what other programs copy.")
                    wrapMode: Text.WordWrap
                    color: form.secondaryColor
                    font.pixelSize: preferences.textStyles.caption.pointSize
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                FormDivider {}
                RowLayout {
                    id: retentionRow
                    objectName: "retention"
                    Layout.fillWidth: true
                    enabled: preferences.clipboardControlsEnabled
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Keep items for")
                        color: form.textColor
                        opacity: retentionRow.enabled ? 1 : 0.45
                        font.pixelSize: preferences.textStyles.body.pointSize
                    }
                    ComboBox {
                        id: retentionPicker
                        objectName: "retentionPicker"
                        implicitWidth: 140
                        model: preferences.retentionLabels
                        currentIndex: preferences.retentionIndex
                        Accessible.name: qsTr("Keep items for")
                        onActivated: (index) => preferences.chooseRetention(index)
                        // The style's face is a text field, and every text field asks the clipboard's
                        // owner on the GUI thread whether it holds text at each copy anywhere: one
                        // that never answers would freeze the island for seconds, since this window
                        // lives as long as the program. A picker never typed into needs a label only.
                        contentItem: Text {
                            leftPadding: 4 - retentionPicker.padding
                            rightPadding: 4 - retentionPicker.padding
                            topPadding: 4
                            bottomPadding: 4
                            text: retentionPicker.displayText
                            font: retentionPicker.font
                            color: retentionPicker.palette.buttonText
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            Accessible.ignored: true
                        }
                    }
                }
                MaxItemsStepper {
                    objectName: "maxItems"
                    enabled: preferences.clipboardControlsEnabled
                }
            }

            // --- About ---
            SettingsCard {
                title: "About"
                systemImage: "info.circle"
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Version")
                        color: form.textColor
                        font.pixelSize: preferences.textStyles.body.pointSize
                    }
                    Text {
                        objectName: "versionText"
                        text: preferences.versionText
                        color: form.secondaryColor
                        font.pixelSize: preferences.textStyles.body.pointSize
                        Accessible.role: Accessible.StaticText
                        Accessible.name: "Version"
                        Accessible.description: text
                    }
                }
                FormDivider {}
                FormButton {
                    objectName: "resetAllSettings"
                    text: qsTr("Reset all settings")
                    systemImage: "arrow.counterclockwise"
                    destructive: true
                    onClicked: form.showResetConfirm = true
                }
                FormDivider {}
                FormButton {
                    objectName: "quit"
                    text: qsTr("Quit Brimvale")
                    systemImage: "power"
                    onClicked: preferences.quit()
                }
            }
        }
    }

    Dialog {
        id: resetConfirm
        objectName: "resetConfirm"
        title: qsTr("Reset all settings to defaults?")
        modal: true
        focus: true
        visible: form.showResetConfirm
        anchors.centerIn: parent
        width: 360
        // Escape, Cancel, a press outside and Reset all end up here.
        onClosed: form.showResetConfirm = false
        onOpened: cancelButton.forceActiveFocus()

        footer: DialogButtonBox {
            FormButton {
                id: cancelButton
                objectName: "cancelReset"
                text: qsTr("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            FormButton {
                objectName: "confirmReset"
                text: qsTr("Reset")
                destructive: true
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                onClicked: {
                    preferences.resetToDefaults()
                    resetConfirm.close()
                }
            }
        }
    }
}
