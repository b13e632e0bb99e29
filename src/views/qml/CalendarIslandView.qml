// The calendar tab: this month at a glance. A header with the month and today's date, a row of
// weekday letters, and the days in seven columns with today on a pill in the accent colour.
// The page (cells, texts, row height) comes from `calendar`; every size from IslandStyle.
import QtQuick
import Brimvale

Item {
    id: calendarView
    objectName: "calendarView"
    readonly property real columnWidth: IslandStyle.calendarColumnWidth(width)

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: IslandStyle.calendar.spacing
        bottomPadding: IslandStyle.calendar.bottomPadding

        Item {
            id: header
            width: parent.width
            height: Math.max(monthYear.implicitHeight, weekdayDay.implicitHeight)
            Text {
                id: monthYear
                objectName: "calendarMonthYear"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, header.width - weekdayDay.implicitWidth - IslandStyle.calendar.headerSpacing)
                text: CalendarTab.monthYear
                color: IslandStyle.calendar.monthYearColor
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                font.pixelSize: IslandStyle.calendar.monthYearFont.pointSize
                font.weight: IslandStyle.calendar.monthYearFont.weight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.description: text
            }
            Text {
                id: weekdayDay
                objectName: "calendarWeekdayDay"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: CalendarTab.weekdayDay
                color: IslandStyle.calendar.secondaryColor
                maximumLineCount: 1
                textFormat: Text.PlainText
                font.pixelSize: IslandStyle.calendar.weekdayDayFont.pointSize
                font.weight: IslandStyle.calendar.weekdayDayFont.weight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.description: text
            }
        }

        Row {
            width: parent.width
            Repeater {
                model: CalendarTab.weekdayLabels
                Text {
                    required property string modelData
                    required property int index
                    width: parent.width / IslandStyle.calendar.columns
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    color: IslandStyle.calendar.secondaryColor
                    textFormat: Text.PlainText
                    font.pixelSize: IslandStyle.calendar.weekdayLabelFont.pointSize
                    font.weight: IslandStyle.calendar.weekdayLabelFont.weight
                    Accessible.role: Accessible.ColumnHeader
                    Accessible.name: CalendarTab.weekdayNames[index] || modelData
                    Accessible.description: modelData
                }
            }
        }

        Grid {
            objectName: "calendarGrid"
            anchors.horizontalCenter: parent.horizontalCenter
            columns: IslandStyle.calendar.columns
            rowSpacing: IslandStyle.calendar.rowSpacing
            columnSpacing: IslandStyle.calendar.columnSpacing
            Repeater {
                model: CalendarTab.cells
                Rectangle {
                    id: cell
                    required property var modelData
                    readonly property var look: IslandStyle.calendarDayCell(modelData.isToday, Island.accentColor)
                    objectName: modelData.isToday ? "calendarToday" : modelData.empty ? "calendarFiller" : "calendarDay"
                    // Lines marked for qmllint reach ids outside their delegate: QML finds them in this
                    // file's context, Qt 6.4's qmllint cannot follow them there.
                    width: calendarView.columnWidth // qmllint disable unqualified
                    height: CalendarTab.cellSize
                    radius: height / 2
                    color: modelData.empty ? "transparent" : look.background
                    Text {
                        anchors.fill: parent
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        visible: !cell.modelData.empty
                        text: cell.modelData.day
                        color: cell.look.textColor
                        font.pixelSize: cell.look.font.pointSize
                        font.weight: cell.look.font.weight
                    }
                    Accessible.role: Accessible.StaticText
                    Accessible.ignored: modelData.empty
                    Accessible.name: modelData.empty ? "" : String(modelData.day)
                    Accessible.description: modelData.isToday ? "today" : ""
                }
            }
        }
    }
}
