// Stand-in: only the type matters to the bridge.
package android.os;

public interface Parcelable {}
