// The notes tab: one header above either the list of notes, the empty state, or the editor of the
// selected note. Every keystroke goes to the view model as it is typed; there is no save step.
import QtQuick
import Brimvale

Item {
    id: notesView
    readonly property int count: Island.notes.count
    // The note open in the editor; empty while the list shows. It lives as long as this view, so
    // another tab or a closed island shows the list again on return.
    property string selectedNoteId: ""
    readonly property bool editorShown: selectedNoteId !== ""
    readonly property int faceMs: IslandStyle.durationMs(IslandStyle.notes.faceAnimation)
    readonly property var faceEasing: IslandStyle.easing(IslandStyle.notes.faceAnimation)

    // A change of face, or of the note in the editor, fades the new one in with the tab's spring.
    onSelectedNoteIdChanged: faceFade.restart()
    NumberAnimation {
        id: faceFade
        target: body
        property: "opacity"
        from: 0
        to: 1
        duration: notesView.faceMs
        easing: notesView.faceEasing
    }

    function open(noteId) { selectedNoteId = noteId }
    function close() { selectedNoteId = "" }
    function createNote() { open(Island.createNote()) }
    // A note deleted elsewhere (or discarded as empty) closes its editor.
    function dropVanishedSelection() {
        if (editorShown && !Island.notes.contains(selectedNoteId)) close()
    }

    Connections {
        target: Island.notes
        function onRowsRemoved() { notesView.dropVanishedSelection() }
        function onModelReset() { notesView.dropVanishedSelection() }
    }
    Connections {
        target: Island
        function onStateChanged() { if (!Island.expanded) notesView.close() }
    }

    TabHeader {
        id: header
        width: parent.width - IslandStyle.notesHeaderTrailingPadding(notesView.editorShown)
        title: IslandStyle.notes.title
        count: notesView.count
        countName: "Note count"
        countShown: IslandStyle.notesShowsCount(notesView.editorShown)
        trailingRoom: newNote.width + IslandStyle.tabHeader.itemSpacing
        controlHeight: newNote.height

        Rectangle {
            id: newNote
            objectName: "newNoteButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: IslandStyle.notes.newNoteWidth
            height: IslandStyle.notes.newNoteHeight
            radius: height / 2
            color: IslandStyle.notes.newNoteBackground
            Accessible.role: Accessible.Button
            Accessible.name: IslandStyle.notes.newNoteToolTip
            Accessible.description: IslandStyle.notes.newNoteToolTip
            signal activated()
            onActivated: notesView.createNote()
            activeFocusOnTab: true
            Accessible.onPressAction: activated()
            FocusRing { controlRadius: newNote.radius }
            SymbolIcon {
                anchors.centerIn: parent
                symbol: IslandStyle.notes.newNoteIcon
                color: IslandStyle.shared.primaryLabelColor
                size: IslandStyle.notes.newNoteIconFont.symbolSide
            }
            TapHandler { onTapped: newNote.activated() }
            HoverHandler { id: newNoteHover }
            ToolTipText { shown: newNoteHover.hovered; text: IslandStyle.notes.newNoteToolTip }
        }
    }

    Item {
        id: body
        y: header.height + IslandStyle.tabHeader.spacingBelow
        width: parent.width
        height: Math.max(0, parent.height - y)

        ListView {
            id: list
            objectName: "notesList"
            anchors.fill: parent
            visible: !notesView.editorShown && notesView.count > 0
            clip: true
            spacing: IslandStyle.notes.listSpacing
            boundsBehavior: Flickable.StopAtBounds
            model: Island.notes
            Accessible.role: Accessible.List
            Accessible.name: "Notes"

            delegate: Rectangle {
                id: row
                required property int index
                required property string noteId
                required property string title
                required property string preview
                required property string date
                objectName: "noteRow"
                width: ListView.view ? ListView.view.width - IslandStyle.notes.listTrailingPadding : 0
                // One line of title and at most one of preview, whatever glyphs the texts hold.
                height: 2 * IslandStyle.noteRow.padding + titleMetrics.height +
                        (preview !== "" ? IslandStyle.noteRow.textSpacing + previewMetrics.height : 0)
                radius: IslandStyle.noteRow.radius
                color: IslandStyle.noteRow.background
                Accessible.role: Accessible.ListItem
                Accessible.name: title
                Accessible.description: preview !== "" ? preview + ", " + date : date
                signal activated()
                // Lines marked for qmllint reach ids outside their delegate: QML finds them in this
                // file's context, Qt 6.4's qmllint cannot follow them there.
                onActivated: notesView.open(row.noteId) // qmllint disable unqualified
                activeFocusOnTab: true
                onActiveFocusChanged: if (activeFocus) ListView.view.positionViewAtIndex(index, ListView.Contain)
                Accessible.onPressAction: activated()
                FocusRing { controlRadius: row.radius }

                FontMetrics { id: titleMetrics; font: rowTitle.font }
                FontMetrics { id: previewMetrics; font: rowPreview.font }
                readonly property real textWidth: IslandStyle.noteRowTextWidth(width, trailing.width)

                TapHandler { onTapped: row.activated() }

                Column {
                    x: IslandStyle.noteRow.padding
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: IslandStyle.noteRow.textSpacing
                    Text {
                        id: rowTitle
                        objectName: "noteRowTitle"
                        width: Math.min(implicitWidth, row.textWidth)
                        height: titleMetrics.height
                        text: row.title
                        color: IslandStyle.noteRow.titleColor
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        wrapMode: Text.NoWrap
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: IslandStyle.noteRow.titleFont.pointSize
                        font.weight: IslandStyle.noteRow.titleFont.weight
                        Accessible.ignored: true
                    }
                    Text {
                        id: rowPreview
                        objectName: "noteRowPreview"
                        visible: row.preview !== ""
                        width: Math.min(implicitWidth, row.textWidth)
                        height: previewMetrics.height
                        text: row.preview
                        color: IslandStyle.noteRow.previewColor
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        wrapMode: Text.NoWrap
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: IslandStyle.noteRow.previewFont.pointSize
                        font.weight: IslandStyle.noteRow.previewFont.weight
                        Accessible.ignored: true
                    }
                }
                Row {
                    id: trailing
                    anchors.right: parent.right
                    anchors.rightMargin: IslandStyle.noteRow.padding
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: IslandStyle.noteRow.spacing
                    Text {
                        objectName: "noteRowDate"
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.date
                        color: IslandStyle.noteRow.dateColor
                        textFormat: Text.PlainText
                        font.pixelSize: IslandStyle.noteRow.dateFont.pointSize
                        font.weight: IslandStyle.noteRow.dateFont.weight
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Accessible.description: text
                    }
                    Item {
                        id: rowDelete
                        objectName: "noteRowDeleteButton"
                        anchors.verticalCenter: parent.verticalCenter
                        width: IslandStyle.noteRow.deleteFont.symbolSide
                        height: IslandStyle.noteRow.deleteFont.symbolSide
                        Accessible.role: Accessible.Button
                        Accessible.name: IslandStyle.noteRow.deleteToolTip
                        Accessible.description: row.title
                        signal activated()
                        onActivated: Island.removeNote(row.noteId)
                        activeFocusOnTab: true
                        Accessible.onPressAction: activated()
                        FocusRing { controlRadius: rowDelete.width / 2 }
                        SymbolIcon {
                            anchors.centerIn: parent
                            symbol: IslandStyle.noteRow.deleteIcon
                            color: IslandStyle.noteRow.deleteColor
                            size: IslandStyle.noteRow.deleteFont.symbolSide
                        }
                        // Takes the tap before the row does, so deleting never opens the note.
                        TapHandler {
                            gesturePolicy: TapHandler.ReleaseWithinBounds
                            grabPermissions: PointerHandler.TakeOverForbidden
                            onTapped: rowDelete.activated()
                        }
                        HoverHandler { id: rowDeleteHover }
                        ToolTipText { shown: rowDeleteHover.hovered; text: IslandStyle.noteRow.deleteToolTip }
                    }
                }
            }
        }

        // Shown whenever the rows are taller than the list, in the room its trailing padding keeps.
        Rectangle {
            visible: list.visible && list.contentHeight > list.height
            x: list.width - width - IslandStyle.shared.scrollIndicatorInset
            y: list.visibleArea.yPosition * list.height
            width: IslandStyle.shared.scrollIndicatorWidth
            height: list.visibleArea.heightRatio * list.height
            radius: width / 2
            color: IslandStyle.shared.scrollIndicatorColor
        }

        EmptyState {
            anchors.fill: parent
            visible: !notesView.editorShown && notesView.count === 0
            icon: IslandStyle.notes.emptyIcon
            title: IslandStyle.notes.emptyTitle
        }

        Loader {
            id: editorLoader
            anchors.fill: parent
            active: notesView.editorShown
            sourceComponent: editorComponent
        }
    }

    Component {
        id: editorComponent

        Item {
            id: editor
            objectName: "noteEditor"
            // Lines marked for qmllint reach ids outside their delegate: QML finds them in this
            // file's context, Qt 6.4's qmllint cannot follow them there.
            readonly property string noteId: notesView.selectedNoteId // qmllint disable unqualified
            // True while the fields are filled from the note, and while more of a long body comes
            // in: neither is an edit.
            property bool loading: false
            property bool appending: false
            // A field that has the focus among the island's items, whether or not the keyboard has
            // come yet: the island asks for it on this, and it may be with another window of the
            // program (the settings) until then.
            // A tab being left takes no typing, though its fields keep their focus as it fades.
            readonly property bool typing: enabled && (titleField.focus || bodyField.focus)

            function load() {
                loading = true
                titleField.text = Island.noteTitle(noteId)
                const body = Island.noteText(noteId)
                // The wrapping first: the text is laid out as soon as it is set.
                bodyField.wrapMode = IslandStyle.noteBodyWrapMode(body)
                bodyField.text = bodyLoader.begin(body)
                loading = false
                if (IslandStyle.noteInitialFocus(titleField.text === "", body === "") === "title")
                    titleField.forceActiveFocus()
                else
                    bodyField.forceActiveFocus()
            }
            // Loaded once the fields are complete: a text set before is laid out as the field
            // completes, with the wrapping it was declared with.
            property bool completed: false
            onNoteIdChanged: if (completed && noteId !== "") load()
            Component.onCompleted: {
                completed = true
                load()
            }
            // A long body comes into its field a slice a frame; what has not come yet is still the
            // note's, and goes with every edit made meanwhile.
            NoteBodyLoader {
                id: bodyLoader
                objectName: "noteBodyLoader"
                document: bodyField.textDocument
            }
            Timer {
                interval: bodyLoader.sliceInterval
                repeat: true
                running: bodyLoader.loading
                onTriggered: editor.appendBody(false)
            }
            // Appends the next slice, or all that is to come. The cursor and the selection stay where
            // the user put them, also at the end of what had come so far, where the text goes in.
            function appendBody(all) {
                const start = bodyField.selectionStart
                const end = bodyField.selectionEnd
                const backwards = start !== end && bodyField.cursorPosition === start
                const atEnd = end === bodyField.length
                appending = true
                if (all) bodyLoader.finish()
                else bodyLoader.appendSlice()
                appending = false
                if (!atEnd) return
                if (backwards) bodyField.select(end, start)
                else bodyField.select(start, end)
            }
            // Keys that reach the end of the note, or all of it, find all of it there.
            function completeBodyForKey(event) {
                if (!bodyLoader.loading) return
                // Qt 6.4's qmllint does not know QKeySequence's StandardKey.
                if (event.matches(StandardKey.SelectAll) || event.matches(StandardKey.MoveToEndOfDocument) || // qmllint disable unqualified
                        event.matches(StandardKey.SelectEndOfDocument)) // qmllint disable unqualified
                    appendBody(true)
            }

            onTypingChanged: Island.setEditingText(typing)
            Component.onDestruction: Island.setEditingText(false)

            // A paste is read without waiting for the program that holds the clipboard, and goes
            // into the field that asked once it comes: the fields' own paste would hold the island
            // until that program answered.
            // The title's TextInput or the body's TextEdit.
            property var pasteField: null
            property string pasteNoteId: ""
            // Where a middle click pastes; -1 for a paste in place of the selection.
            property int pasteAt: -1
            function awaitPaste(field, at) {
                pasteField = field
                pasteNoteId = noteId
                pasteAt = at
            }
            // A field's key handler: the paste keys ask for the clipboard on the field's behalf.
            function pasteOnKey(event, field) {
                // Qt 6.4's qmllint does not know QKeySequence's StandardKey.
                if (!event.matches(StandardKey.Paste)) return // qmllint disable unqualified
                event.accepted = true
                awaitPaste(field, -1)
                Island.readClipboardForPaste()
            }
            // A middle click on a field pastes the primary selection where it clicked, leaving the
            // field's own selection be, as X11 programs do; read the same way as the paste keys'.
            component MiddleClickPaste: MouseArea {
                property var field
                anchors.fill: parent
                acceptedButtons: Qt.MiddleButton
                cursorShape: Qt.IBeamCursor
                onClicked: (mouse) => {
                    field.forceActiveFocus()
                    editor.awaitPaste(field, field.positionAt(mouse.x, mouse.y)) // qmllint disable unqualified
                    Island.readSelectionForPaste()
                }
            }
            Connections {
                target: Island
                function onClipboardReadForPaste(pasted) {
                    const field = editor.pasteField
                    editor.pasteField = null
                    if (!field || editor.pasteNoteId !== editor.noteId) return
                    // The text may have changed while the paste was read.
                    const at = editor.pasteAt >= 0 ? Math.min(editor.pasteAt, field.length) : field.selectionStart
                    if (editor.pasteAt < 0) field.remove(at, field.selectionEnd)
                    // A long word pasted in: the wrapping changes before the text goes in, which
                    // is laid out as it goes in.
                    if (field === bodyField) bodyField.wrapMode = IslandStyle.noteBodyWrapModeForPaste(bodyLoader, pasted)
                    field.insert(at, pasted)
                    field.cursorPosition = at + pasted.length
                    if (field === titleField) Island.updateNoteTitle(editor.noteId, titleField.text)
                }
            }

            Item {
                id: toolbar
                width: parent.width
                height: Math.max(back.height, editorDelete.height)

                Row {
                    id: back
                    objectName: "noteBackButton"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: IslandStyle.noteEditor.backSpacing
                    Accessible.role: Accessible.Button
                    Accessible.name: IslandStyle.noteEditor.backLabel
                    Accessible.description: IslandStyle.noteEditor.backLabel
                    signal activated()
                    // Lines marked for qmllint reach ids outside their delegate: QML finds them in this
                    // file's context, Qt 6.4's qmllint cannot follow them there.
                    onActivated: notesView.close() // qmllint disable unqualified
                    activeFocusOnTab: true
                    Accessible.onPressAction: activated()
                    FocusRing { controlRadius: back.height / 2 }
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: IslandStyle.noteEditor.backIcon
                        color: IslandStyle.noteEditor.toolbarColor
                        size: IslandStyle.noteEditor.backFont.symbolSide
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: IslandStyle.noteEditor.backLabel
                        color: IslandStyle.noteEditor.toolbarColor
                        textFormat: Text.PlainText
                        font.pixelSize: IslandStyle.noteEditor.backFont.pointSize
                        font.weight: IslandStyle.noteEditor.backFont.weight
                        Accessible.ignored: true
                    }
                    TapHandler { onTapped: back.activated() }
                }
                Item {
                    id: editorDelete
                    objectName: "noteDeleteButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: IslandStyle.noteEditor.deleteFont.symbolSide
                    height: IslandStyle.noteEditor.deleteFont.symbolSide
                    Accessible.role: Accessible.Button
                    Accessible.name: IslandStyle.noteEditor.deleteToolTip
                    Accessible.description: IslandStyle.noteEditor.deleteToolTip
                    signal activated()
                    onActivated: editor.deleteNote()
                    activeFocusOnTab: true
                    Accessible.onPressAction: activated()
                    FocusRing { controlRadius: editorDelete.width / 2 }
                    SymbolIcon {
                        anchors.centerIn: parent
                        symbol: IslandStyle.noteEditor.deleteIcon
                        color: IslandStyle.noteEditor.toolbarColor
                        size: IslandStyle.noteEditor.deleteFont.symbolSide
                    }
                    TapHandler { onTapped: editorDelete.activated() }
                    HoverHandler { id: editorDeleteHover }
                    ToolTipText { shown: editorDeleteHover.hovered; text: IslandStyle.noteEditor.deleteToolTip }
                }
            }
            function deleteNote() {
                Island.removeNote(noteId)
                // Lines marked for qmllint reach ids outside their delegate: QML finds them in this
                // file's context, Qt 6.4's qmllint cannot follow them there.
                notesView.close() // qmllint disable unqualified
            }

            Rectangle {
                id: titleBox
                y: toolbar.height + IslandStyle.noteEditor.spacing
                width: parent.width
                height: titleField.implicitHeight + 2 * IslandStyle.noteEditor.titlePaddingV
                radius: IslandStyle.noteEditor.titleRadius
                color: IslandStyle.noteEditor.fieldBackground

                TextInput {
                    id: titleField
                    objectName: "noteTitleField"
                    anchors.fill: parent
                    anchors.leftMargin: IslandStyle.noteEditor.titlePaddingH
                    anchors.rightMargin: IslandStyle.noteEditor.titlePaddingH
                    anchors.topMargin: IslandStyle.noteEditor.titlePaddingV
                    anchors.bottomMargin: IslandStyle.noteEditor.titlePaddingV
                    clip: true
                    color: IslandStyle.noteEditor.textColor
                    selectionColor: Island.accentColor
                    font.pixelSize: IslandStyle.noteEditor.titleFont.pointSize
                    font.weight: IslandStyle.noteEditor.titleFont.weight
                    Accessible.role: Accessible.EditableText
                    Accessible.name: IslandStyle.noteEditor.titlePlaceholder
                    Accessible.description: text
                    onTextEdited: if (!editor.loading) Island.updateNoteTitle(editor.noteId, text)
                    Keys.onPressed: (event) => editor.pasteOnKey(event, titleField)
                    MiddleClickPaste { field: titleField }
                    // Return moves on to the body.
                    onAccepted: bodyField.forceActiveFocus()
                    Keys.onTabPressed: bodyField.forceActiveFocus()

                    Text {
                        anchors.fill: parent
                        visible: titleField.text === ""
                        text: IslandStyle.noteEditor.titlePlaceholder
                        color: IslandStyle.noteEditor.placeholderColor
                        font: titleField.font
                        Accessible.ignored: true
                    }
                }
            }

            Rectangle {
                id: bodyBox
                y: titleBox.y + titleBox.height + IslandStyle.noteEditor.spacing
                width: parent.width
                height: Math.max(0, parent.height - y)
                radius: IslandStyle.noteEditor.bodyRadius
                color: IslandStyle.noteEditor.fieldBackground

                Flickable {
                    id: bodyScroll
                    anchors.fill: parent
                    anchors.margins: IslandStyle.noteEditor.bodyPadding
                    clip: true
                    contentWidth: width
                    contentHeight: bodyField.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds
                    Accessible.ignored: true

                    // Keeps the cursor in sight as the user types or moves it.
                    function ensureVisible(r) {
                        if (contentY >= r.y) contentY = r.y
                        else if (contentY + height <= r.y + r.height) contentY = r.y + r.height - height
                    }

                    TextEdit {
                        id: bodyField
                        objectName: "noteBodyField"
                        width: bodyScroll.width
                        height: Math.max(implicitHeight, bodyScroll.height)
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        color: IslandStyle.noteEditor.textColor
                        selectionColor: Island.accentColor
                        font.pixelSize: IslandStyle.noteEditor.bodyFont.pointSize
                        font.weight: IslandStyle.noteEditor.bodyFont.weight
                        Accessible.role: Accessible.EditableText
                        Accessible.name: "Note"
                        Accessible.description: editor.loading ? "" : "Note text"
                        // The text goes on as the loader keeps it: the field's `text` would be built
                        // anew, a megabyte for a long note, on each keystroke.
                        onTextChanged: {
                            if (editor.loading || editor.appending) return
                            Island.updateNoteBody(editor.noteId, bodyLoader)
                            // A long word typed, or made by joining two, where the cursor is.
                            wrapMode = IslandStyle.noteBodyWrapModeAfterEdit(bodyLoader, cursorPosition, wrapMode)
                        }
                        Keys.onPressed: (event) => {
                            editor.completeBodyForKey(event)
                            editor.pasteOnKey(event, bodyField)
                        }
                        MiddleClickPaste { field: bodyField }
                        onCursorRectangleChanged: bodyScroll.ensureVisible(cursorRectangle)
                    }
                }
            }
        }
    }
}
