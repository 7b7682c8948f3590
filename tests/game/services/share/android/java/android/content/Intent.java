// Stand-in intent: records every call it receives and keeps what it was given.
package android.content;

import android.os.Parcelable;
import java.util.HashMap;
import java.util.Map;

public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String EXTRA_STREAM = "android.intent.extra.STREAM";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
    public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    public static final int FLAG_GRANT_READ_URI_PERMISSION = 0x00000001;

    private String action;
    private String type;
    private int flags;
    private final Map<String, Object> extras = new HashMap<>();

    public Intent() { qvtest.Calls.add("Intent()"); }

    public Intent setAction(String action) {
        qvtest.Calls.add("setAction " + action);
        this.action = action;
        return this;
    }

    public Intent putExtra(String name, Parcelable value) {
        qvtest.Calls.add("putExtra " + name + " " + value);
        extras.put(name, value);
        return this;
    }

    public Intent putExtra(String name, String value) {
        qvtest.Calls.add("putExtra " + name);
        extras.put(name, value);
        return this;
    }

    public Intent setType(String type) {
        qvtest.Calls.add("setType " + type);
        this.type = type;
        return this;
    }

    public Intent addFlags(int flags) {
        qvtest.Calls.add("addFlags " + flags);
        this.flags |= flags;
        return this;
    }

    public String getAction() { return action; }
    public String getType() { return type; }
    public int getFlags() { return flags; }
    public String getStringExtra(String name) { return (String) extras.get(name); }
    public String getStreamText() { return String.valueOf(extras.get(EXTRA_STREAM)); }
}
