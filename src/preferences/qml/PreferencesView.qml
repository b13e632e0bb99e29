// The preferences form: the application's header and six cards in one scrolling column. Every
// control edits its setting at once; there is no save step. Tab walks the controls from the top
// down, and the column scrolls to keep the focused control in view.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Fusion
import Brimvale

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
    font.pixelSize: Preferences.textStyles.body.pointSize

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
                    sourceSize.width: 96
                    sourceSize.height: 96
                    source: Preferences.applicationIcon
                    fillMode: Image.PreserveAspectFit
                    Accessible.ignored: true
                }
                ColumnLayout {
                    spacing: 2
                    Text {
                        text: "Brimvale"
                        color: form.textColor
                        font.pixelSize: Preferences.textStyles.title2.pointSize
                        font.bold: true
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        text: qsTr("Notch controls at the top of your screen")
                        color: form.secondaryColor
                        font.pixelSize: Preferences.textStyles.callout.pointSize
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
                    checked: Preferences.launchAtLogin
                    onToggled: (on) => Preferences.launchAtLogin = on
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
                        font.pixelSize: Preferences.textStyles.caption.pointSize
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    FormButton {
                        objectName: "openPrivacySettings"
                        text: qsTr("Open Privacy Settings")
                        visible: Preferences.privacySettingsAvailable
                        onClicked: Preferences.openPrivacySettings()
                    }
                }
            }

            // --- Behavior ---
            SettingsCard {
                title: "Behavior"
                systemImage: "hand.tap"
                FormSwitch {
                    text: qsTr("Expand when hovering the notch")
                    checked: Preferences.expandOnHover
                    onToggled: (on) => Preferences.expandOnHover = on
                }
                FormDivider {}
                SliderBlock {
                    objectName: "hoverTriggerSize"
                    label: qsTr("Hover trigger size")
                    valueText: Preferences.hoverTriggerSizeText
                    range: Preferences.hoverTriggerSizeRange
                    value: Preferences.hoverTriggerSize
                    sliderEnabled: Preferences.hoverTriggerSizeEnabled
                    onMoved: (value) => Preferences.moveHoverTriggerSize(value)
                }
                FormDivider {}
                SliderBlock {
                    objectName: "autoCollapseDelay"
                    label: qsTr("Auto-collapse delay")
                    valueText: Preferences.autoCollapseDelayText
                    range: Preferences.autoCollapseDelayRange
                    value: Preferences.autoCollapseDelay
                    onMoved: (value) => Preferences.moveAutoCollapseDelay(value)
                }
                FormDivider {}
                FormSwitch {
                    text: qsTr("Pop up when volume or track changes")
                    checked: Preferences.enableMediaHUD
                    onToggled: (on) => Preferences.enableMediaHUD = on
                }
                SliderBlock {
                    objectName: "hudDuration"
                    label: qsTr("Pop-up duration")
                    valueText: Preferences.hudDurationText
                    range: Preferences.hudDurationRange
                    value: Preferences.hudDuration
                    sliderEnabled: Preferences.hudDurationEnabled
                    onMoved: (value) => Preferences.moveHudDuration(value)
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
                        font.pixelSize: Preferences.textStyles.subheadline.pointSize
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
                            model: Preferences.themes
                            AccentSwatch {
                                required property var modelData
                                objectName: "swatch_" + modelData.name
                                label: modelData.label
                                swatchColor: modelData.color
                                selected: Preferences.selectedTheme === modelData.name
                                onChosen: Preferences.chooseTheme(modelData.name)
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
                            color: Preferences.customColor
                            isActive: Preferences.useCustomAccent
                            onPicked: (color) => Preferences.pickCustomColor(color)
                        }
                        ColumnLayout {
                            spacing: 1
                            Text {
                                text: qsTr("Custom color")
                                color: form.textColor
                                font.pixelSize: Preferences.textStyles.callout.pointSize
                            }
                            Text {
                                objectName: "customColorCode"
                                text: Preferences.customColorCode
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
                    checked: Preferences.showCompactMedia
                    onToggled: (on) => Preferences.showCompactMedia = on
                }
                FormSwitch {
                    objectName: "keepPlayerWhilePaused"
                    text: qsTr("Keep compact player visible when paused")
                    enabled: Preferences.keepPlayerWhilePausedEnabled
                    checked: Preferences.keepPlayerWhilePaused
                    onToggled: (on) => Preferences.keepPlayerWhilePaused = on
                }
                FormSwitch {
                    objectName: "showEqualizer"
                    text: qsTr("Show equalizer bars")
                    enabled: Preferences.showEqualizerEnabled
                    checked: Preferences.showEqualizer
                    onToggled: (on) => Preferences.showEqualizer = on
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
                        font.pixelSize: Preferences.textStyles.body.pointSize
                    }
                    Text {
                        text: qsTr("Always on")
                        color: form.secondaryColor
                        font.pixelSize: Preferences.textStyles.caption.pointSize
                        Accessible.role: Accessible.StaticText
                        Accessible.name: "Media"
                        Accessible.description: text
                    }
                }
                FormDivider {}
                FormSwitch {
                    text: qsTr("Calendar")
                    systemImage: "calendar"
                    checked: Preferences.showCalendarTab
                    onToggled: (on) => Preferences.showCalendarTab = on
                }
                FormSwitch {
                    text: qsTr("Mirror")
                    systemImage: "person.crop.square"
                    checked: Preferences.showMirrorTab
                    onToggled: (on) => Preferences.showMirrorTab = on
                }
                FormSwitch {
                    text: qsTr("Temporary Shelf")
                    systemImage: "tray.full"
                    checked: Preferences.showShelfTab
                    onToggled: (on) => Preferences.showShelfTab = on
                }
                FormSwitch {
                    text: qsTr("Quick Notes")
                    systemImage: "note.text"
                    checked: Preferences.showNotesTab
                    onToggled: (on) => Preferences.showNotesTab = on
                }
                FormDivider {}
                FormSwitch {
                    objectName: "mirrorFlip"
                    text: qsTr("Flip mirror preview")
                    systemImage: "arrow.left.arrow.right"
                    enabled: Preferences.mirrorFlipEnabled
                    checked: Preferences.mirrorFlip
                    onToggled: (on) => Preferences.mirrorFlip = on
                }
            }

            // --- Clipboard ---
            SettingsCard {
                title: "Clipboard"
                systemImage: "doc.on.clipboard"
                FormSwitch {
                    text: qsTr("Enable clipboard history")
                    checked: Preferences.clipboardEnabled
                    onToggled: (on) => Preferences.clipboardEnabled = on
                }
                Text {
                    objectName: "clipboardUnavailable"
                    Layout.fillWidth: true
                    visible: !Preferences.clipboardHistoryAvailable
                    text: qsTr("Clipboard history cannot work in this session: the compositor does not let Brimvale see what other programs copy.")
                    wrapMode: Text.WordWrap
                    color: form.secondaryColor
                    font.pixelSize: Preferences.textStyles.caption.pointSize
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                FormDivider {}
                RowLayout {
                    id: retentionRow
                    objectName: "retention"
                    Layout.fillWidth: true
                    enabled: Preferences.clipboardControlsEnabled
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Keep items for")
                        color: form.textColor
                        opacity: retentionRow.enabled ? 1 : 0.45
                        font.pixelSize: Preferences.textStyles.body.pointSize
                    }
                    ComboBox {
                        id: retentionPicker
                        objectName: "retentionPicker"
                        implicitWidth: 140
                        model: Preferences.retentionLabels
                        currentIndex: Preferences.retentionIndex
                        Accessible.name: qsTr("Keep items for")
                        onActivated: (index) => Preferences.chooseRetention(index)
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
                    enabled: Preferences.clipboardControlsEnabled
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
                        font.pixelSize: Preferences.textStyles.body.pointSize
                    }
                    Text {
                        objectName: "versionText"
                        text: Preferences.versionText
                        color: form.secondaryColor
                        font.pixelSize: Preferences.textStyles.body.pointSize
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
                    onClicked: Preferences.quit()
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
                // Qt 6.4's type information for DialogButtonBox lacks the roles it takes from the
                // platform's dialog helper.
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            }
            FormButton {
                objectName: "confirmReset"
                text: qsTr("Reset")
                destructive: true
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable type
                onClicked: {
                    Preferences.resetToDefaults()
                    resetConfirm.close()
                }
            }
        }
    }
}
