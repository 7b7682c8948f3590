// Stand-in address: keeps its text.
package android.net;

import android.os.Parcelable;

public final class Uri implements Parcelable {
    private final String text;

    private Uri(String text) { this.text = text; }

    public static Uri parse(String text) {
        qvtest.Calls.add("Uri.parse " + text);
        return new Uri(text);
    }

    @Override
    public String toString() { return text; }
}
